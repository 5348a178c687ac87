#include "db/Firebird.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // Like the program: the embedded engine's threads end before the process does.
    voral::db::shutdownClients();
    return rc;
}
