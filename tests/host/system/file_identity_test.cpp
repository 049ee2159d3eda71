// Paths spelled differently compare equal when they name one file, existing or not yet; other
// files do not.
#include "system/file_identity.h"

#include "audio/audio_fixture.h"

#include <fstream>

using namespace tovrin_host;
using namespace tovrin_host::testing;

namespace fs = std::filesystem;

TEST(FileIdentity, SpellingsOfOneFileShareItsKey) {
    TempFolder folder;
    fs::create_directories(fs::u8path(folder.file("sub")));
    // The two files get different contents, so they are distinct files with distinct identities.
    std::ofstream(fs::u8path(folder.file("a.wav"))) << "a";
    std::ofstream(fs::u8path(folder.file("b.wav"))) << "b";
    std::error_code ec;
    // A hard link is a second name for the same file, so its key must equal that of a.wav.
    fs::create_hard_link(fs::u8path(folder.file("a.wav")), fs::u8path(folder.file("hard.wav")), ec);
    ASSERT_FALSE(ec) << ec.message();
    // Symbolic links need a privilege on Windows; where it is missing that spelling is left out.
    fs::create_symlink(fs::u8path(folder.file("a.wav")), fs::u8path(folder.file("soft.wav")), ec);
    // Without symbolic links, that case compares a.wav with itself and still expects equality.
    const bool symlinks = !ec;

    // Each case appends its relative part directly onto this base, including the dot, parent and
    // not-yet-existing folder spellings.
    const std::string base = folder.file("");
    const struct {
        const char* what;
        std::string path;
        std::string same_as;
        bool same;
    } cases[] = {
        {"dot", base + "./a.wav", base + "a.wav", true},
        {"parent", base + "sub/../a.wav", base + "a.wav", true},
        {"hard link", base + "hard.wav", base + "a.wav", true},
        {"symbolic link", base + (symlinks ? "soft.wav" : "a.wav"), base + "a.wav", true},
        {"other file", base + "b.wav", base + "a.wav", false},
        {"new, dot", base + "./new.wav", base + "new.wav", true},
        {"new, parent", base + "sub/../new.wav", base + "new.wav", true},
        {"new in a new folder", base + "x/./new.wav", base + "x/new.wav", true},
        {"new, other name", base + "new2.wav", base + "new.wav", false},
        {"new, other folder", base + "sub/new.wav", base + "new.wav", false},
#ifdef _WIN32
        {"letter case", base + "A.WAV", base + "a.wav", true},
        {"new, letter case", base + "NEW.wav", base + "new.wav", true},
        {"backslashes", base + "sub\\..\\a.wav", base + "a.wav", true},
#else
        {"new, letter case", base + "NEW.wav", base + "new.wav", false},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.path);
        // Only the equality of the two keys is checked, never their contents, so each case passes
        // when the keys match exactly where `same` says they should.
        EXPECT_EQ(file_key(c.path) == file_key(c.same_as), c.same);
    }
}
