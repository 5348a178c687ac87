#include "db/Firebird.h"

#include <QApplication>
#include <gtest/gtest.h>

// Window tests share one application object; the offscreen platform needs no display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // Like the program: the embedded engine's threads end before the process does.
    voral::db::shutdownClients();
    return rc;
}
