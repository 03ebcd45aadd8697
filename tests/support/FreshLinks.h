// Every test starts with sensor links of its own, as the program does at its start: nothing
// a test left in a link (settings, an open conversation, a reply) reaches the next test.
#pragma once

#include "link/SensorLink.h"

#include <gtest/gtest.h>
#include <optional>

namespace orvix {

class FreshLinksPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { links_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { links_.reset(); }

    std::optional<SensorLinks> links_;
};

// Installs the listener; after InitGoogleTest.
inline void UseFreshLinksPerTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLinksPerTest);
}

} // namespace orvix
