/*
 * Checks the reference counting of CBaseObject and the ownership rules of SharedPointer. Probe
 * logs the reference count seen in beforeDelete and then its own destruction, so each test can
 * check when deletion happens, in what order, and what count each pointer operation leaves behind.
 */
#include "toolkit/sharedpointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/cbaseobject.h"

using namespace VSTGUI;

namespace {

// Records its deletion steps into a log owned by the test.
class Probe : public CBaseObject {
public:
    explicit Probe(std::vector<std::string>& log) : log(log) {}
    void beforeDelete() override {
        // The count is taken at the moment of the call, so the log shows the value beforeDelete
        // sees; the tests expect 0.
        log.push_back("beforeDelete:" + std::to_string(getNbReference()));
    }
    ~Probe() override { log.push_back("deleted"); }

private:
    std::vector<std::string>& log;
};

} // namespace

TEST(ReferenceCounting, StartsAtOneAndDeletesAfterBeforeDeleteAtZero) {
    std::vector<std::string> log;
    auto* probe = new Probe(log);
    EXPECT_EQ(1, probe->getNbReference());
    probe->remember();
    EXPECT_EQ(2, probe->getNbReference());
    probe->forget();
    // One forget takes the count from 2 to 1, and nothing is logged, so the object still exists.
    EXPECT_TRUE(log.empty());
    probe->forget();
    EXPECT_EQ((std::vector<std::string>{"beforeDelete:0", "deleted"}), log);
}

TEST(SharedPointer, OwnedAdoptsSharedRemembersCopiesCount) {
    std::vector<std::string> log;
    {
        // makeOwned takes over the object's first reference without adding one, while shared()
        // calls remember and adds one, giving 1 and then 2.
        auto a = makeOwned<Probe>(log);
        EXPECT_EQ(1, a->getNbReference());
        auto b = shared(a.get());
        EXPECT_EQ(2, a->getNbReference());
        SharedPointer<CBaseObject> base = b; // converting copy
        EXPECT_EQ(3, a->getNbReference());
        // A move hands the reference over without changing the count, and it leaves the source
        // empty.
        SharedPointer<CBaseObject> moved = std::move(base);
        EXPECT_EQ(3, a->getNbReference());
        EXPECT_FALSE(base);
        // Assigning nullptr gives up b's reference, taking the count from 3 to 2.
        b = nullptr;
        EXPECT_EQ(2, a->getNbReference());
        EXPECT_EQ(a.get(), moved.cast<Probe>().get());
    }
    // At the end of the scope, a and moved give up the last two references, so the object is
    // deleted once, after beforeDelete.
    EXPECT_EQ((std::vector<std::string>{"beforeDelete:0", "deleted"}), log);
}

TEST(SharedPointer, ReleaseHandsTheReferenceToTheCaller) {
    std::vector<std::string> log;
    auto p = owned(new Probe(log));
    // release empties p but keeps the count at 1, so the caller's single forget deletes the object
    // and logs both entries.
    Probe* raw = p.release();
    EXPECT_FALSE(p);
    EXPECT_EQ(1, raw->getNbReference());
    raw->forget();
    EXPECT_EQ(2u, log.size());
}
