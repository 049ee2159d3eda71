// The Direct2D backend of CDrawContext: draws on any Direct2D render target (a window's, a WIC
// bitmap's). Between beginDraw() and endDraw() the context owns the target's BeginDraw/EndDraw
// bracket; drawing outside one opens it. Main (user-interface) thread only.
#pragma once

#include <d2d1.h>

#include "toolkit/cdrawcontext.h"

namespace VSTGUI {

class D2DDrawContext : public CDrawContext {
public:
    // Draws on `target` (referenced while the context lives), which spans `size` in context
    // units at `scaleFactor` device pixels per unit. The target's DPI must be 96, so that its
    // units are device pixels.
    D2DDrawContext(ID2D1RenderTarget* target, const CRect& size, double scaleFactor = 1.0);

    // Opens the target's drawing bracket, unless it is open.
    void beginDraw() override;
    // Closes the bracket, if open, keeping EndDraw's result (D2DERR_RECREATE_TARGET tells the
    // owner to make a new target).
    void endDraw() override;
    HRESULT getLastEndDrawResult() const { return lastEndDrawResult; }
    ID2D1RenderTarget* getRenderTarget() const { return target; }

protected:
    ~D2DDrawContext() override;

    void platformDrawPath(const CGraphicsPath& path, PathDrawMode mode,
                          const CGraphicsTransform& toDevice) override;
    void platformFillGradient(const CGraphicsPath& path, const CGradient& gradient,
                              const GradientGeometry& geometry, bool evenOdd,
                              const CGraphicsTransform& toDevice) override;
    void platformClearRect(const CRect& deviceRect) override;
    void platformDrawString(const CFontDesc& font, const std::string& utf8, const CPoint& origin,
                            const CGraphicsTransform& toDevice, const CColor& color,
                            bool antialias) override;

private:
    // The path as a geometry, its points mapped by `toDevice` when `mapPoints` (otherwise the
    // path's own coordinates, to draw under `toDevice`). Null on failure.
    ID2D1PathGeometry* createGeometry(const CGraphicsPath& path, bool evenOdd,
                                      const CGraphicsTransform& toDevice, bool mapPoints);
    // Opens the bracket if needed, sets antialiasing and pushes the clip (identity transform).
    void begin();
    void end();

    ID2D1RenderTarget* target;
    ID2D1Factory* factory = nullptr;
    bool drawing = false;
    HRESULT lastEndDrawResult = S_OK;
};

} // namespace VSTGUI
