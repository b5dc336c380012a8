// The account window "VRKAccount": the login to the maker's web service (password kept in the desktop's
// keyring), the account's services, the links to the service's pages, the support form, and the start of
// a library receive. Every request is asynchronous: the window shows its busy state and goes on when the
// answer is queued back.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;

namespace zv {

// The stored login "iaDat.p" (the user's Documents folder unless set, as tests do).
inline QString StoredLoginFilePath;
QString StoredLoginFile();
// The second line of "iaDat.p" when the password is in the keyring.
inline const QString kPasswordInKeyring = QStringLiteral("<password in the keyring>");
// Where the support messages go: fixed in the build, never read from a file, a reply or the form.
inline const QString SupportRecipient = QStringLiteral("support@zonvale.invalid");

class TFormMyAccount : public QWidget {
  Q_OBJECT

public:
  explicit TFormMyAccount(QWidget* owner);
  ~TFormMyAccount() override;

  // Creates the window over `owner` when there is none, shows it window-modal and starts a receive at once;
  // `done` runs once when the receive window (or, without one, the account window) has closed.
  static void DownloadWebList(QWidget* owner, std::function<void()> done);

  // Asynchronous forms of the Part's routines: the answer comes in the callback.
  void CheckInternet(std::function<void(bool reached)> done);
  void AccountLogin(bool Silent, std::function<void(bool ok)> done);
  void InitSyncroOperation(const QString& basePath, bool autoclose);

  void ButtonLoginClick();
  void ButtonLogoutClick();
  void ButtonOpenAiClick();
  void ButtonCreateAccountClick();
  void ButtonOpenSupportClick();
  void ButtonSendMessageClick();
  void Edit1Enter();
  void Edit2Enter();
  void Memo1Enter();
  void Label2Click();
  void ButtonSyncroWebClick();
  void ButtonRemoteAssClick();
  void ButtonCloseClick();
  void TimerRefreshDataTimer();

  bool ISLogged = false;
  bool IAAvailable = false;
  QString AccountName = QStringLiteral("Unregistered USER");
  bool FAutoStartSync = false;
  bool FAutoClose = false;
  bool Busy() const { return loginRunning_ || startupPending_; }

  QWidget* Panel1 = nullptr;
  QLabel* LabelAccountTitle = nullptr;
  QWidget* PanelLogin = nullptr;
  QLabel* labeluser = nullptr;
  QLabel* labelpwd = nullptr;
  QLineEdit* EditEmail = nullptr;
  QLineEdit* EditPassword = nullptr;
  QPushButton* ButtonLogin = nullptr;
  QLabel* LabelCreateVrk = nullptr;
  QPushButton* ButtonLogOut = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* LabelFormSubtitle = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QWidget* PanelZonvaleAi = nullptr;
  QLabel* LabelAiTitle = nullptr;
  QLabel* LabelAiInfo = nullptr;
  QPushButton* ButtonOpenAi = nullptr;
  QWidget* PanelWebSyncro = nullptr;
  QLabel* LabelSyncroTitle = nullptr;
  QLabel* LabelSyncroInfo = nullptr;
  QPushButton* ButtonSyncroWeb = nullptr;
  QWidget* PanelCreateAccount = nullptr;
  QLabel* LabelAcTitle = nullptr;
  QLabel* LabelAcInfo = nullptr;
  QPushButton* ButtonCreateAccount = nullptr;
  QWidget* PanelSupport = nullptr;
  QLabel* LabelSupportTitle = nullptr;
  QLabel* LabelSupportInfo = nullptr;
  QPushButton* ButtonOpenSupport = nullptr;
  QWidget* PanelRemoteAss = nullptr;
  QLabel* LabelRATitle = nullptr;
  QLabel* LabelRaInfo = nullptr;
  QPushButton* ButtonRemoteAss = nullptr;
  QPushButton* ButtonClose = nullptr;
  QWidget* PanelContact = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* Label2Name = nullptr;
  QLabel* Label3Email = nullptr;
  QLabel* Label4WappNum = nullptr;
  QLabel* Label5YourMessage = nullptr;
  QLabel* Label6WappNote = nullptr;
  QPushButton* ButtonSendMessage = nullptr;
  QLabel* Label2 = nullptr;
  QTimer* TimerRefreshData = nullptr;

signals:
  void ReceiveClosed();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateControls();  // account_window_ui.cpp
  void ApplyAccountTexts();
  void FormCreate();
  void FormShow();
  void SaveLoginData();
  void LoadLoginData(std::function<void(bool found)> done);
  void ShowAccountInfo();
  void AccountLogout();
  void ForgetPassword(const QString& Text);
  void LoginReply(const QString& reply, bool Silent, std::function<void(bool)> done);
  void SetBusy(bool busy);
  void RunReceiveDoneIfAuto();
  void AutoStartSync(int triesLeft);
  QString SignedPage(const QString& page) const;

  bool loginRunning_ = false;
  bool oldPlainLogin_ = false;
  bool toldNoKeyring_ = false;
  bool startupPending_ = false;
};

// The one account window, made on first use; owned by the window that made it.
inline TFormMyAccount* FormMyAccount = nullptr;

}  // namespace zv
