// The real desktop adapters that need no window: file URIs for the file manager and the
// clipboard.
#include "FileUri.h"
#include "SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QUrl>

using namespace quillmore;

class PlatformAdaptersTest : public QObject
{
    Q_OBJECT

  private slots:
    void fileUriKeepsEveryByte_data();
    void fileUriKeepsEveryByte();
    void parentFolders();
    void clipboardHoldsTheText();
};

// Rows cover unreserved characters kept as they are, space and percent escaped, a UTF-8 sequence
// and a lone non-UTF-8 byte escaped byte by byte, and # and ? escaped so they are not read as
// fragment or query.
void PlatformAdaptersTest::fileUriKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("uri");
    QTest::newRow("plain") << QByteArray("/home/me/a-b_c.~d")
                           << QByteArray("file:///home/me/a-b_c.~d");
    QTest::newRow("space and percent")
        << QByteArray("/x y/100%") << QByteArray("file:///x%20y/100%25");
    QTest::newRow("utf-8") << QByteArray("/caf\xC3\xA9") << QByteArray("file:///caf%C3%A9");
    QTest::newRow("latin-1 byte") << QByteArray("/caf\xE9") << QByteArray("file:///caf%E9");
    QTest::newRow("reserved") << QByteArray("/a#b?c") << QByteArray("file:///a%23b%3Fc");
}

void PlatformAdaptersTest::fileUriKeepsEveryByte()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, uri);
    const QByteArray made = fileUriFromPath(path.toStdString());
    QCOMPARE(made, uri);
    // Decoding the URI gives back the very bytes, also where they are not UTF-8.
    QCOMPARE(QByteArray::fromPercentEncoding(made.mid(int(qstrlen("file://")))), path);
    // A strict parse that re-encodes to the same bytes shows the URI is already in canonical form.
    const QUrl url = QUrl::fromEncoded(made, QUrl::StrictMode);
    QVERIFY(url.isValid());
    QCOMPARE(url.toEncoded(), made);
}

void PlatformAdaptersTest::parentFolders()
{
    QCOMPARE(parentFolder("/a/b/c"), std::string_view("/a/b"));
    QCOMPARE(parentFolder("/a"), std::string_view("/"));
    // The root is its own parent.
    QCOMPARE(parentFolder("/"), std::string_view("/"));
}

void PlatformAdaptersTest::clipboardHoldsTheText()
{
    // Text set through the adapter is read back from the application clipboard.
    SystemClipboard clipboard;
    clipboard.setText(QStringLiteral("/a\n/b"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/a\n/b"));
}

QObject* makePlatformAdaptersTest()
{
    return new PlatformAdaptersTest;
}

#include "PlatformAdaptersTest.moc"
