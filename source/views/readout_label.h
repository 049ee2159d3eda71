// A few lines of text in a dark box, shown over every other view for a moment: the editor's
// value readout. The view spans its parent, the frame, and takes no mouse; it paints only its
// box, in whole pixels and opaque while not fading, so that a repaint of the box alone draws
// nothing beneath it. Its repaints are overlay repaints of the frame (nothing beneath it
// changes), so views that keep what lies beneath them go on using it, and never see the box:
// it is drawn after them. Main (user-interface) thread only.
#pragma once

#include <string>
#include <vector>

#include "toolkit/cfontdesc.h"
#include "toolkit/cview.h"
#include "toolkit/sharedpointer.h"

namespace tovrin {

// The box of a label whose text needs `textSize` (width, height) with `padding` all round,
// centred on `anchor` horizontally with `gap` between them: below an anchor in the upper half
// of `bounds`, above one in the lower half; then moved inside `bounds` (left and top first when
// it is larger) and widened to whole pixels.
VSTGUI::CRect readoutBox(const VSTGUI::CPoint& textSize, VSTGUI::CCoord padding,
                         const VSTGUI::CRect& anchor, const VSTGUI::CRect& bounds,
                         VSTGUI::CCoord gap);

class ReadoutLabel : public VSTGUI::CView {
public:
    // The face the text is set in (the platform's own sans face when missing).
    static constexpr const char* fontFamily = "DejaVu Sans";

    explicit ReadoutLabel(const VSTGUI::CRect& size);

    // Shows `lines` (UTF-8) at full opacity in a font of `fontSize` units, near `anchor`
    // (coordinates of this view's parent), inside this view. Repaints only what changed.
    void show(const std::vector<std::string>& lines, const VSTGUI::CRect& anchor,
              VSTGUI::CCoord fontSize);
    // 0 ... 1; at 0 the label is gone.
    void setOpacity(float opacity);
    void hide() { setOpacity(0); }

    bool isShowing() const { return opacity > 0 && !lines.empty(); }
    float getOpacity() const { return opacity; }
    const std::vector<std::string>& getLines() const { return lines; }
    // The box, in parent coordinates (empty when nothing was shown).
    const VSTGUI::CRect& getBox() const { return box; }

    void draw(VSTGUI::CDrawContext* context) override;
    // True for a rectangle within the box while the label shows at full opacity.
    bool coversOpaquely(VSTGUI::CDrawContext& context, const VSTGUI::CRect& rect) const override;

protected:
    ~ReadoutLabel() override = default;

private:
    void repaint(const VSTGUI::CRect& area);

    std::vector<std::string> lines;
    VSTGUI::CRect box;
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> font;
    VSTGUI::CCoord lineHeight = 0;
    float opacity = 0;
};

} // namespace tovrin
