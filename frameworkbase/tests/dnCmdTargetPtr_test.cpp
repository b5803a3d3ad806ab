/*
 * Checks that a dnCmdTargetPtr leaving its scope gives back one reference instead of deleting the
 * object outright.
 */
#include "frameworkbase/dnCmdTargetPtr.h"

#include "platform/mfc/Afx.h"

#include <gtest/gtest.h>

namespace {

struct Target : CCmdTarget {
    explicit Target(bool& deleted) : deleted(deleted) {}
    ~Target() override { deleted = true; }
    // Refers to the test's own flag, which stays readable once the object is gone.
    bool& deleted;
};

} // namespace

TEST(CmdTargetPtr, GivesTheMakersReferenceBackSoAnotherHolderKeepsTheObject) {
    bool deleted = false;
    auto* target = new Target(deleted);
    {
        const dnCmdTargetPtr<Target> maker(target);
        target->InternalAddRef(); // as a connection would
    }
    EXPECT_FALSE(deleted);
    target->InternalRelease();
    EXPECT_TRUE(deleted);
}
