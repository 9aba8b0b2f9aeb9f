/*
 * Opens windows by identifier and checks that the registered factory runs once while the window
 * stays open, and again only after it has been closed.
 */
#include "app/WindowRegistry.h"

#include <QLineEdit>
#include <QtTest>

using namespace inklift;

class WindowRegistryTest : public QObject {
    Q_OBJECT
private slots:
    void oneWindowPerIdentifierWithFreshStateAfterClosing() {
        WindowRegistry registry;
        // Captured by reference in the factory, so the count tells a reused window from a rebuilt
        // one.
        int built = 0;
        registry.registerWindow(QStringLiteral("captured-text"), QStringLiteral("Inklift - Captured Text"), [&] {
            ++built;
            return new QLineEdit();
        });

        auto *first = qobject_cast<QLineEdit *>(registry.openWindow(QStringLiteral("captured-text")));
        QVERIFY(first);
        QCOMPARE(first->windowTitle(), QStringLiteral("Inklift - Captured Text"));
        QVERIFY(first->isVisible());
        first->setText(QStringLiteral("view state"));

        QCOMPARE(registry.openWindow(QStringLiteral("captured-text")), first);
        QCOMPARE(built, 1);

        // Minimised, also after being maximised: restored to its former state.
        for (const Qt::WindowStates before : {Qt::WindowStates(Qt::WindowMinimized),
                                              Qt::WindowStates(Qt::WindowMinimized | Qt::WindowMaximized)}) {
            first->setWindowState(before);
            QVERIFY(first->isMinimized());
            QCOMPARE(registry.openWindow(QStringLiteral("captured-text")), first);
            QVERIFY(!first->isMinimized());
            // The mask compares only the maximised bit: 0 for the first case, set for the second,
            // so a window maximised before minimising must come back maximised.
            QCOMPARE(first->windowState() & Qt::WindowMaximized, before & Qt::WindowMaximized);
            QVERIFY(first->isVisible());
        }

        first->close();
        // Retries while processing events, so the registry may drop the window some time after
        // close() returns.
        QTRY_VERIFY(!registry.openedWindow(QStringLiteral("captured-text")));
        auto *second = qobject_cast<QLineEdit *>(registry.openWindow(QStringLiteral("captured-text")));
        QCOMPARE(built, 2);
        // The text set on the first window must not carry over.
        QVERIFY(second->text().isEmpty());
        delete second;
    }

    void unknownIdentifierOpensNothing() {
        WindowRegistry registry;
        QVERIFY(!registry.openWindow(QStringLiteral("settings")));
    }
};

// Supplies the application object that widgets need before they can be constructed.
QTEST_MAIN(WindowRegistryTest)
#include "tst_window_registry.moc"
