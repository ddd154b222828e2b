// The welcome screen against a session of its own: the Full Disk Access button follows the
// session's flag, and "Scan a Folder…" opens the session's folder panel.
#include "WelcomeView.h"

#include "ScanSession.h"

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace quillmore;

namespace {

// Records each request and answers as a user who cancels the panel.
class CancellingPicker : public FolderPicker
{
  public:
    // Keeps a reference to the fixture's counter, so the test can still read the count after the
    // session takes ownership of the picker.
    explicit CancellingPicker(int& calls) : m_calls(calls) {}
    void chooseFolder(const std::optional<std::string>& startFolder,
                      std::function<void(std::optional<std::string>)> done) override
    {
        ++m_calls;
        // The welcome screen's scan asks for no start folder; a value here fails the test.
        EXPECT_FALSE(startFolder.has_value());
        // The picker answers synchronously, so the cancel is complete before mouseClick returns
        // and the test can check state right after.
        done(std::nullopt);
    }

  private:
    int& m_calls;
};

class WelcomeViewTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settingsDir.isValid());
        // Settings go to an INI file in a temporary directory, so the test never touches stored
        // user settings.
        m_settings = std::make_unique<QSettings>(m_settingsDir.filePath(QStringLiteral("s.ini")),
                                                 QSettings::IniFormat);
        ScanSessionServices services;
        // The lambda reads hasAccess on each probe, so flipping the member and then refreshing
        // changes what the session reports.
        services.probeFullDiskAccess = [this] { return hasAccess; };
        services.readVolumes = [] { return QList<VolumeInfo>{}; };
        services.settings = m_settings.get();
        services.folderPicker = std::make_unique<CancellingPicker>(pickerCalls);
        session = std::make_unique<ScanSession>(std::move(services));
        // The view is declared after the session, so it is destroyed before the session it points
        // to.
        view = std::make_unique<WelcomeView>(session.get());
        view->resize(900, 640);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    bool hasAccess = false;
    int pickerCalls = 0;
    std::unique_ptr<ScanSession> session;
    std::unique_ptr<WelcomeView> view;

  private:
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QSettings> m_settings;
};

TEST_F(WelcomeViewTest, AccessButtonShowsOnlyWhileAccessIsMissing)
{
    // Each step refreshes explicitly, so the button is checked against the latest probe result.
    session->refreshFullDiskAccess();
    ASSERT_FALSE(session->hasFullDiskAccess());
    EXPECT_TRUE(view->accessButton()->isVisible());

    hasAccess = true;
    session->refreshFullDiskAccess();
    EXPECT_FALSE(view->accessButton()->isVisible());

    hasAccess = false;
    session->refreshFullDiskAccess();
    EXPECT_TRUE(view->accessButton()->isVisible());
    EXPECT_EQ(view->accessButton()->text(),
              QStringLiteral("Grant Full Disk Access to scan everything without prompts"));
}

TEST_F(WelcomeViewTest, ScanButtonOpensThePanelAndCancellingChangesNothing)
{
    EXPECT_EQ(view->scanButton()->text(), QStringLiteral("Scan a Folder…"));
    // The button itself carries no shortcut; its tooltip only names Ctrl+O.
    EXPECT_TRUE(view->scanButton()->shortcut().isEmpty());
    EXPECT_TRUE(view->scanButton()->toolTip().contains(QStringLiteral("Ctrl+O")));

    QTest::mouseClick(view->scanButton(), Qt::LeftButton);
    EXPECT_EQ(pickerCalls, 1);
    // After a cancel the session stays idle with no root, and the welcome view stays on screen.
    EXPECT_TRUE(session->phase().isIdle());
    EXPECT_FALSE(session->rootURL().has_value());
    EXPECT_TRUE(view->isVisible());
}

} // namespace
