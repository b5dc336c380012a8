// The web-service settings: safe defaults, the optional file, refused addresses.
#include "library/web/web_service_settings.h"

#include "playback/text/web_helpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace zv;

// Takes the global web settings through a run of states: no file, a full file, three refused files
// and a refused value set directly. Each step reads what the one before left in WebService(), so
// the order counts, and the last call puts the defaults back for later tests.
TEST(WebServiceSettings, DefaultsFileAndRefusedAddresses) {
  QTemporaryDir dir;
  ASSERT_TRUE(LoadWebServiceSettings(dir.path()));  // no file: the compiled-in defaults
  TWebServiceSettings s = WebService();
  EXPECT_TRUE(QUrl(s.BaseUrl).host().endsWith(".invalid"));
  EXPECT_TRUE(QUrl(s.NameUrl).host().endsWith(".invalid"));
  // Without a checkhost in the file, the host of the base address is used.
  EXPECT_EQ(WebCheckHost(), QUrl(s.BaseUrl).host());
  EXPECT_EQ(s.CheckPort, 80);
  EXPECT_EQ(s.TimeoutSec, 30);
  EXPECT_EQ(s.SyncQuotaMB, 2048);
  EXPECT_EQ(s.SyncMaxFileKB, 204800);
  EXPECT_EQ(s.SigningConstant.size(), 13);
  EXPECT_EQ(WebRequestTimeoutMs(), 30000);

  auto write = [&](const QByteArray& text) {
    QFile f(dir.filePath(WebServiceIniName));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  };
  write("[service]\nbase=https://web.example.org/\nnames=https://names.example.org\ncheckhost=probe.example.org\n"
        "checkport=8080\ntimeout=7\nquotamb=10\nmaxfilekb=20\nsigning=ABCDEFGHIJKLM\nmailaccess=qq\n");
  ASSERT_TRUE(LoadWebServiceSettings(dir.path()));
  s = WebService();
  // The base ends in a slash and the path begins with one, yet the address holds only one between
  // them.
  EXPECT_EQ(WebServiceUrl("/zu020.php?action=used"), "https://web.example.org/zu020.php?action=used");
  EXPECT_EQ(WebNameUrl("/get_name_from_code.php"), "https://names.example.org/get_name_from_code.php");
  EXPECT_EQ(WebCheckHost(), "probe.example.org");
  EXPECT_EQ(s.CheckPort, 8080);
  EXPECT_EQ(s.SyncQuotaMB, 10);
  EXPECT_EQ(s.SyncMaxFileKB, 20);
  EXPECT_EQ(s.MailAccessValue, "qq");
  // The file gives seconds, the request takes milliseconds: 7 becomes 7000.
  EXPECT_EQ(WebRequestTimeoutMs(), 7000);
  // The MD5 is taken over the value followed by the signing constant, here "1ABCDEFGHIJKLM".
  EXPECT_EQ(MakeSipParam("1"), "sip=0000" + MD5OfString("1ABCDEFGHIJKLM") + "0001");

  for (const char* bad : {"[service]\nbase=http://web.example.org\n", "[service]\nnames=ftp://x.example.org\n",
                          "[service]\nbase=https://\n"}) {
    write(bad);
    EXPECT_FALSE(LoadWebServiceSettings(dir.path())) << bad;
    // After a refusal the defaults stand, not the good settings loaded before.
    EXPECT_TRUE(QUrl(WebService().BaseUrl).host().endsWith(".invalid")) << bad;
  }
  QString error;
  TWebServiceSettings plain;
  plain.BaseUrl = "http://web.example.org";
  EXPECT_FALSE(SetWebService(plain, &error));
  EXPECT_TRUE(error.contains("https")) << error.toStdString();
  ASSERT_TRUE(SetWebService(TWebServiceSettings{}));
}
