// Runs every session test class in one QGuiApplication (the clipboard needs one).
#include <QGuiApplication>
#include <QTest>

QObject* makeScanSessionTest();
QObject* makeNavigationTest();
QObject* makeSessionStatusTest();
QObject* makePlatformAdaptersTest();

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int failures = 0;
    for (auto make : {makeScanSessionTest, makeNavigationTest, makeSessionStatusTest,
                      makePlatformAdaptersTest}) {
        std::unique_ptr<QObject> test(make());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
