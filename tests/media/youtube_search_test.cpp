// The YouTube catalogue and search: the catalogue file, the local search's groups, the query's double
// encoding, the online answer, the result list and its row actions, against the fake HTTPS service.
#include "library/lists/current_list.h"
#include "library/web/web_service_settings.h"
#include "media/media_host.h"
#include "media/youtube/youtube_address.h"
#include "media/youtube/youtube_search.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_window.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"

#include "fake_https_server.h"
#include "fake_web_browser.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace zv::test {
namespace {

// Exercises the YouTube catalogue and search, first as plain functions and then through a
// TFormYoutube window that talks to a local HTTPS server. The function tests pass text to the
// parsers and read the results from shared globals, so a catalogue must be parsed before the local
// search can find anything. In the window tests, a search tries the catalogue first and goes
// online when nothing matches or when the "more" row is chosen. The fixture points the web service
// and the picture host at the fake server before it builds the window, and resets these globals
// after each test.
QByteArray pngBytes() {
  QImage image(8, 6, QImage::Format_RGB32);
  // A QImage made from a size starts with uninitialised pixels, so the fill gives the picture
  // defined content.
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The ASSERT leaves only this helper. After a failed parse the calling test carries on with
// whatever the globals hold.
void useCatalogue(const QByteArray& text, TempDir& dir) {
  YoutubeCatalogue[2] = writeFileBytes(QString::fromStdString(dir.file("ytbcat.ctg")), text);
  ASSERT_TRUE(ParseYtbCatalog());
}

TEST(YoutubeCatalogue, ReadingTheFile) {
  TempDir dir;
  // Four lines give three entries: the byte order mark is not part of the first id, the line
  // without a comma is dropped, and a title ends at the next comma, so "Second, with comma"
  // becomes "Second".
  useCatalogue("\xEF\xBB\xBFid1,First Song\r\nno comma here\nid2,Second, with comma\nid3,Caf\xC3\xA9\n", dir);
  ASSERT_EQ(YtbCatalog.size(), 3u);
  EXPECT_EQ(YtbCatalog[0].id, QStringLiteral("id1"));
  EXPECT_EQ(YtbCatalog[0].title, QStringLiteral("First Song"));
  EXPECT_EQ(YtbCatalog[1].title, QStringLiteral("Second"));
  // The titles run parallel to YtbCatalog by index; the dropped line takes no slot, so id3 sits at
  // 2.
  EXPECT_EQ(YtbCatalogTitles[2], QString::fromUtf8("Caf\u00e9"));
  // An empty file is a successful read that replaces the earlier entries, while a missing file
  // makes the parse fail and leaves the loaded flag false.
  useCatalogue("", dir);
  EXPECT_TRUE(YtbCatalog.empty());
  YoutubeCatalogue[2] = QString::fromStdString(dir.file("missing.ctg"));
  EXPECT_FALSE(ParseYtbCatalog());
  EXPECT_FALSE(YtbCatalogLoaded);
}

TEST(YoutubeCatalogue, GroupsOfTheLocalSearch) {
  TempDir dir;
  useCatalogue(
      "a,alpha bravo\n"           // 0: two of three
      "b,alpha bravo charlie\n"   // 1: all three
      "c,charlie only\n"          // 2: one
      "d,bravo charlie zz\n"      // 3: two of three
      "e,charlie bravo alpha\n",  // 4: all three
      dir);
  // Hits are indices into the catalogue. Words that are too short do not count towards k, and
  // within a group the catalogue order stays. With two words both must match: "alpha bravo" leaves
  // out row 3, which has only bravo.
  const struct {
    const char* query;
    QList<int> hits;
  } cases[] = {
      {"alpha bravo charlie zz", {1, 4, 0, 3}},  // k = 3: all three first, then two
      {"zz", {}},                                // a two-letter word alone: nothing here
      {"charlie", {1, 2, 3, 4}},
      {"alpha bravo", {0, 1, 4}},
      {"ALPHA", {0, 1, 4}},
      {"alphabravo", {0, 1}},                    // titles are compared without their blanks
  };
  for (const auto& c : cases) EXPECT_EQ(SearchYtbCatalogHits(QString::fromLatin1(c.query)), c.hits) << c.query;
  // More than 255 hits: the first 255 only.
  QByteArray many;
  for (int i = 0; i < 300; ++i) many += "id" + QByteArray::number(i) + ",karaoke song " + QByteArray::number(i) + "\n";
  useCatalogue(many, dir);
  const QList<int> hits = SearchYtbCatalogHits(QStringLiteral("karaoke"));
  // Stops here on a wrong size, because last() must not be called on an empty list. The 255 hits
  // are indices 0 to 254.
  ASSERT_EQ(hits.size(), 255);
  EXPECT_EQ(hits.last(), 254);
}

TEST(YoutubeSearch, TheQueryEncodingAsATable) {
  const struct {
    QString text;
    const char* once;
  } cases[] = {
      {"a b", "a+b"},
      {"a+b", "a%2Bb"},
      {QString::fromUtf8("\u00e8"), "%C3%A8"},
      {"@!$'()*-._", "@!$'()*-._"},
      {"x/y?&=", "x%2Fy%3F%26%3D"},
  };
  for (const auto& c : cases) EXPECT_EQ(YtbUrlEncode(c.text), QString::fromLatin1(c.once)) << c.text.toStdString();
  // The search encodes twice: "a b" becomes "a+b", "+karaoke" is appended, and the second pass
  // turns each plus into %2B.
  EXPECT_EQ(YtbUrlEncode(YtbUrlEncode(QStringLiteral("a b")) + QStringLiteral("+karaoke")),
            QStringLiteral("a%2Bb%2Bkaraoke"));
  // The id is cut at the question mark, so a start time does not get into the picture's path.
  EXPECT_EQ(YtbDefaultThumbnail(QStringLiteral("abc?start=3")), YtbPictureHost + QStringLiteral("/vi/abc/default.jpg"));
}

TEST(YoutubeSearch, ReadingAnswers) {
  QStringList thumbs;
  const QString two = QString::fromUtf8(
      "{\"totalResults\": 1000000, \"items\": ["
      "{\"videoId\": \"v1\", \"title\": \"Caff\u00e8 song\", \"description\": \"desc one\", \"url\": \"https://p/1.jpg\"},"
      "{\"videoId\": \"v2\", \"description\": \"d2\", \"other\": 1}]}");
  ASSERT_TRUE(ParseYtbSearchAnswer(two, thumbs));
  EXPECT_EQ(YtbResultCount, 2);  // 15 asked, two in the answer
  EXPECT_EQ(YtbResults[0].id, QStringLiteral("v1"));
  EXPECT_EQ(YtbResults[0].title, QString::fromUtf8("Caff\u00e8 song"));
  EXPECT_EQ(YtbResults[0].desc, QStringLiteral("desc one"));
  // A missing title leaves the field empty but keeps the entry, and a missing url is filled with
  // the default thumbnail. The list of thumbnails therefore stays in step with YtbResults.
  EXPECT_EQ(YtbResults[1].id, QStringLiteral("v2"));
  EXPECT_EQ(YtbResults[1].title, QString());
  EXPECT_EQ(thumbs, (QStringList{"https://p/1.jpg", YtbDefaultThumbnail("v2")}));
  QString many = QStringLiteral("{\"totalResults\": 1000000,");
  // The objects are never closed, so this is not valid JSON, yet it must be read. Of the 20
  // entries the first 15 are kept.
  for (int i = 0; i < 20; ++i) many += QStringLiteral("{\"videoId\": \"id%1\", \"title\": \"t\", ").arg(i);
  ASSERT_TRUE(ParseYtbSearchAnswer(many, thumbs));
  EXPECT_EQ(YtbResultCount, 15);
  for (const char* bad : {"garbage", "{\"totalResults\": lots,", "-1", "-2", ""}) EXPECT_FALSE(ParseYtbSearchAnswer(QString::fromLatin1(bad), thumbs)) << bad;
}

class YoutubeSearchWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Certificates().ok);
    TrustTestCa();
    png = pngBytes();
    // The handler reads answer when a request arrives, so a test sets it just before the search
    // that needs it. Paths not listed get a 404.
    server.setHandler([this](const FakeRequest& r) {
      FakeReply reply;
      const QString path = r.path();
      if (path == QStringLiteral("/ytb_list777.txt")) reply.body = "c1,Alpha Bravo Charlie\nc2,Delta Echo\n";
      else if (path == QStringLiteral("/yt001.php")) reply.body = answer.toUtf8();
      else if (path.endsWith(QStringLiteral("good.png")) || path == QStringLiteral("/vi/c1/default.jpg")) reply.body = png;
      else if (path.endsWith(QStringLiteral("notapicture.png"))) reply.body = "text";
      else reply.status = 404;
      return reply;
    });
    TWebServiceSettings settings;
    settings.BaseUrl = server.baseUrl();
    ASSERT_TRUE(SetWebService(settings));
    oldPicture = YtbPictureHost;
    YtbPictureHost = server.baseUrl();
    // The new folder holds no catalogue file and the loaded flag is cleared, so the first search
    // has to fetch the list from the server.
    YoutubeCatalogue[2] = QString::fromStdString(dir.file("ytbcat.ctg"));
    YtbCatalogLoaded = false;
    YtbCatalog.clear();
    YtbCatalogTitles.clear();
    // Message texts are collected in boxes instead of being shown; the earlier presenter is kept
    // for TearDown.
    oldPresenter = SetInfoMessagePresenter([this](const QString& t) { boxes << t; });
    form = std::make_unique<TFormYoutube>(nullptr, &browser);
  }
  void TearDown() override {
    // The window goes first, while the browser it points to and the presenter that captures this
    // fixture still exist.
    form.reset();
    SetInfoMessagePresenter(std::move(oldPresenter));
    YtbPictureHost = oldPicture;
    YtbCatalogLoaded = false;
    YtbCatalog.clear();
    YtbCatalogTitles.clear();
    ASSERT_TRUE(SetWebService({}));
  }
  // Waiting runs the event loop, which the network replies need. Gives false if the search still
  // runs after 8 seconds.
  bool search(const QString& text) {
    form->EditTitle->setText(text);
    form->ButtonSearchClick();
    return QTest::qWaitFor([&] { return !form->SearchRunning; }, 8000);
  }
  // Each row as "text|data", where the data is the video id or "more".
  QStringList rows() const {
    QStringList out;
    for (int i = 0; i < form->ListBox1->count(); ++i)
      out << form->ListBox1->item(i)->text() + u'|' + form->ListBox1->item(i)->data(Qt::UserRole).toString();
    return out;
  }

  TempDir dir;
  FakeHttpsServer server;
  FakeWebBrowser browser;
  QByteArray png;
  QString answer;
  QString oldPicture;
  QStringList boxes;
  InfoMessagePresenter oldPresenter;
  // Declared last so that it is destroyed before the server and the browser.
  std::unique_ptr<TFormYoutube> form;
};

TEST_F(YoutubeSearchWindow, TheCatalogueFirstThenOnlineWithThumbnails) {
  ASSERT_TRUE(search(QStringLiteral("bravo")));
  EXPECT_TRUE(YtbCatalogLoaded);
  EXPECT_EQ(rows(), (QStringList{"Alpha Bravo Charlie\r(internal searched)|c1", "Search more...|more"}));
  EXPECT_FALSE(form->ListBox1->item(0)->icon().isNull());
  EXPECT_FALSE(form->PanelLoading->isVisible());
  // Nothing in the catalogue: online. One thumbnail that is no picture and one over http drop their rows.
  answer = QStringLiteral(
      "{\"totalResults\": 3, [{\"videoId\": \"o1\", \"title\": \"One\", \"description\": \"first\", \"url\": \"%1/good.png\"},"
      "{\"videoId\": \"o2\", \"title\": \"Two\", \"description\": \"second\", \"url\": \"%1/notapicture.png\"},"
      "{\"videoId\": \"o3\", \"title\": \"Three\", \"description\": \"third\", \"url\": \"http://127.0.0.1/good.png\"}]}")
               .arg(server.baseUrl());
  // Forgets the catalogue and picture requests, so the loop below sees only this search.
  server.clearRequests();
  ASSERT_TRUE(search(QStringLiteral("zulu tango")));
  EXPECT_EQ(rows(), QStringList{"One\rfirst|o1"});
  // Without this flag the loop would pass even if no search request had been sent.
  bool asked = false;
  for (const FakeRequest& r : server.requests())
    if (r.path() == QStringLiteral("/yt001.php")) {
      asked = true;
      EXPECT_EQ(r.target, QByteArray("/yt001.php?q=zulu%2Btango%2Bkaraoke&m=15"));
    }
  EXPECT_TRUE(asked);
  // An unreadable answer: the internet error box; no result: "No matched found".
  answer = QStringLiteral("garbage");
  ASSERT_TRUE(search(QStringLiteral("zulu")));
  QCoreApplication::processEvents();
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("INTERNET ERROR")));
  // A readable answer with no entries must lead to a different box than an unreadable one.
  answer = QStringLiteral("{\"totalResults\": 0, }");
  ASSERT_TRUE(search(QStringLiteral("zulu")));
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.last(), QStringLiteral("No matched found"));
}

TEST_F(YoutubeSearchWindow, RowActions) {
  ASSERT_TRUE(search(QStringLiteral("bravo")));
  // "more" searches online.
  answer = QStringLiteral("{\"totalResults\": 1, {\"videoId\": \"o1\", \"title\": \"A/B: Song\", \"description\": \"d\", \"url\": \"%1/good.png\"}")
               .arg(server.baseUrl());
  form->ListBox1->setCurrentRow(1);
  form->ListBox1KeyDown(Qt::Key_Return);
  // The old list had two rows, so waiting for a single row proves that the online answer has
  // replaced it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() == 1 && !form->SearchRunning; }, 8000));
  // A row plays as a search result, its id as the file name.
  YtbVersionOk = true;
  YtbTermsAccepted = true;
  form->ListBox1->setCurrentRow(0);
  form->ListBox1DblClick();
  EXPECT_EQ(CurrentSong.tipo, mftYTBS);
  EXPECT_EQ(CurrentSong.filename, QStringLiteral("o1"));
  EXPECT_EQ(YtbLastCode, QStringLiteral("o1"));
  ASSERT_FALSE(browser.navigations.isEmpty());
  EXPECT_TRUE(browser.navigations.last().endsWith(QStringLiteral("youtube_android_view.php?id=o1")));
  form->ListBox1KeyDown(Qt::Key_Backspace);
  // These are globals, so they are put back for the tests that follow.
  YtbVersionOk = YtbTermsAccepted = false;
  CurrentSong = {};
}

}  // namespace
}  // namespace zv::test
