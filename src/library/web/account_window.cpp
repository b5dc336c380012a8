/*
 * Drives the account window as chains of callbacks on the GUI thread, with the blocking list
 * request on a worker. A login goes from the connection probe through the web request to
 * LoginReply, which fills the shared account values before the caller's callback runs.
 * loginRunning_ keeps a second login from starting meanwhile. Callbacks that wait for an answer
 * hold the window in a QPointer, as it may be gone by then. Callers waiting for a receive queue in
 * one list, which is emptied when the receive ends or the window goes away.
 */
#include "library/web/account_window.h"

#include "library/web/account_state.h"
#include "library/web/web_receive.h"
#include "library/web/web_receive_window.h"
#include "library/web/web_service_settings.h"
#include "library/web/web_upload.h"
#include "platform/desktop/url_open.h"
#include "platform/keyring/keyring.h"
#include "platform/net/tcp_probe.h"
#include "platform/threads/owned_threads.h"
#include "playback/gui/delayed_call.h"
#include "playback/gui/gui_thread.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/state/options.h"
#include "playback/text/web_helpers.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace zv {

namespace {

// Keeps a typed value from breaking the query: "a&b" becomes "a%26b" and stays one parameter.
QString Enc(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

bool FailedReply(const QString& reply) {
  return reply.isEmpty() || reply == QLatin1String("-1") || reply == QLatin1String("-2");
}

void SetLabelColor(QLabel* label, bool red) { label->setStyleSheet(red ? QStringLiteral("color: red;") : QString()); }

// Whether the support form's address is plausible (the checks the service relies on).
bool PlausibleEmail(const QString& e) {
  return e.size() > 5 && e.count(QLatin1Char('@')) == 1 && e.contains(QLatin1Char('.')) &&
         !e.contains(QLatin1Char('/')) && !e.contains(QLatin1Char('?')) && !e.contains(QLatin1Char('&'));
}

// The list belongs to the program and not to a window, so several requests made before a receive
// ends all wait here together.
std::vector<std::function<void()>>& PendingReceiveDone() {
  static std::vector<std::function<void()>> pending;
  return pending;
}

void RunReceiveDone() {
  // The list is emptied before the first call. A callback may ask for another receive, and its new
  // entry must wait for that one instead of running in this pass; it also means no entry runs
  // twice.
  auto pending = std::move(PendingReceiveDone());
  PendingReceiveDone().clear();
  for (auto& f : pending) f();
}

}  // namespace

QString StoredLoginFile() {
  if (!StoredLoginFilePath.isEmpty()) return StoredLoginFilePath;
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (docs.isEmpty()) docs = QDir::homePath();
  return QDir(docs).filePath(QStringLiteral("iaDat.p"));
}

TFormMyAccount::TFormMyAccount(QWidget* owner) : QWidget(owner, Qt::Window) {
  CreateControls();
  FormCreate();
}

TFormMyAccount::~TFormMyAccount() {
  // With the pointer cleared, DownloadWebList makes a new window next time. Callers still waiting
  // are answered here, since no receive of this window can end any more.
  if (FormMyAccount == this) FormMyAccount = nullptr;
  RunReceiveDone();
}

void TFormMyAccount::ApplyAccountTexts() {
  Label2Name->setText(Messages[152]);
  Label4WappNum->setText(Messages[153] + QStringLiteral("*"));
  Label5YourMessage->setText(Messages[147]);
  ButtonSendMessage->setText(QStringLiteral(">>>") + Messages[146]);
  LabelAiInfo->setText(Messages[140]);
  LabelSupportTitle->setText(Messages[142]);
  LabelSupportInfo->setText(Messages[144]);
  LabelCreateVrk->setText(Messages[143]);
  LabelAcTitle->setText(Messages[143]);
  LabelAcInfo->setText(Messages[145]);
  LabelRATitle->setText(Messages[160]);
  // replace() changes the string it is called on, so it works on a copy and the placeholder stays
  // in Messages.
  QString remote = Messages[161];
  LabelRaInfo->setText(remote.replace(QStringLiteral("{phone}"), SupportPhoneNumber));
  for (QPushButton* b : {ButtonOpenAi, ButtonOpenSupport, ButtonRemoteAss, ButtonCreateAccount}) b->setText(Messages[148]);
  LabelFormSubtitle->setText(Messages[154]);
}

void TFormMyAccount::FormCreate() {
  ApplyAccountTexts();
  AccountName = QStringLiteral("Unregistered USER");
  TimerRefreshData->start();
  QPointer<TFormMyAccount> self(this);
  // Set before the call, because LoadLoginData answers before it returns when there is no file or
  // the file holds a plain password. Set afterwards, the flag would stay true and hold up
  // AutoStartSync for all its tries.
  startupPending_ = true;
  LoadLoginData([self](bool found) {
    if (!self) return;
    if (!found) {
      self->startupPending_ = false;
      return;
    }
    self->AccountLogin(false, [self](bool ok) {
      if (!self) return;
      self->startupPending_ = false;
      if (!ok) return;
      // An old-form password is moved to the keyring only once the service has accepted it.
      if (self->oldPlainLogin_) self->SaveLoginData();  // the plain password leaves the disk at once
      self->ShowAccountInfo();
      self->ButtonLogOut->setVisible(self->ISLogged);
    });
  });
}

// The list request of a receive uses this state too, so while it runs AccountLogin refuses and the
// refresh timer does nothing.
void TFormMyAccount::SetBusy(bool busy) {
  loginRunning_ = busy;
  ButtonLogin->setEnabled(!busy);
  ButtonSyncroWeb->setEnabled(!busy);
  if (busy) setCursor(Qt::BusyCursor);
  else unsetCursor();
}

void TFormMyAccount::CheckInternet(std::function<void(bool)> done) {
  const TWebServiceSettings s = WebService();
  net::TcpConnectTestAsync(WebCheckHost(), static_cast<quint16>(s.CheckPort), 2000, this, [done](bool reached) {
    LogMsg(reached ? QStringLiteral("Check internet OK") : QStringLiteral("Check internet KO"));
    done(reached);
  });
}

void TFormMyAccount::AccountLogin(bool Silent, std::function<void(bool)> done) {
  // A second login is turned down, not queued, and its callback runs before this call returns.
  if (loginRunning_) return done(false);
  SetBusy(true);
  QPointer<TFormMyAccount> self(this);
  CheckInternet([self, Silent, done](bool reached) {
    // When the window is gone the callback is dropped, not called with false.
    if (!self) return;
    if (!reached) {
      self->SetBusy(false);
      if (!Silent) ShowInfoMessage(QStringLiteral("No internet connection founded"));
      return done(false);
    }
    // This address contains the password, so it must not be written to the log.
    const QString url = WebServiceUrl(QStringLiteral("/zu001.php?action=get_minutes_tools&email=") + Enc(AccountEmail) +
                                      QStringLiteral("&password=") + Enc(AccountPassword));
    GetURLAsStringLater(url, self, [self, Silent, done](const QString& reply) {
      if (self) self->LoginReply(reply, Silent, done);
    });
  });
}

// Fields are split at "|": "1|120|June|AB12" gives AI available, 120 minutes, the text "June" and
// the code AB12. With "0" in front the login succeeds as well, but without AI. The login counts as
// done only when the name request that follows has been answered.
void TFormMyAccount::LoginReply(const QString& reply, bool Silent, std::function<void(bool)> done) {
  QStringList fields;
  SplitDelimited(QLatin1Char('|'), reply, fields);
  const QChar first = reply.isEmpty() ? QChar() : reply[0];
  if (first == QLatin1Char('0') || first == QLatin1Char('1')) {
    bool ok = false;
    // value() gives an empty string for a field that is not there, so a short reply such as "1"
    // fails at the number and ends in the message below.
    const int minutes = fields.value(1).trimmed().toInt(&ok);
    const QString code = fields.value(3).trimmed();
    if (!ok || code.isEmpty()) {
      LogMsg(QStringLiteral("Login: the reply could not be read"));
      SetBusy(false);
      if (!Silent) ShowInfoMessage(QStringLiteral("The service's answer to the login could not be read."));
      return done(false);
    }
    // Stored only after both checks, so an unreadable reply leaves the values of an earlier login
    // in place.
    AiMinutesLeft.store(minutes);
    AiServiceUntil = fields.value(2);
    AccountCode.set(code);
    IAAvailable = first == QLatin1Char('1');
    QPointer<TFormMyAccount> self(this);
    // The window stays busy until this second answer comes; ISLogged is set there and not before.
    GetURLAsStringLater(WebNameUrl(QStringLiteral("/get_name_from_code.php?CODE=") + Enc(code)), this,
                        [self, done](const QString& name) {
                          if (!self) return;
                          // A failed name request shows the e-mail address, not an error code.
                          self->AccountName = FailedReply(name.trimmed()) ? AccountEmail : name.trimmed();
                          self->ISLogged = true;
                          self->SetBusy(false);
                          done(true);
                        });
    return;
  }
  // Any other first character, or an empty reply, is a failed login. ISLogged and AccountCode keep
  // their values, so a failed refresh does not log the user out.
  IAAvailable = false;
  SetBusy(false);
  // A reply like "ERR|text" shows its text with the question about a forgotten password; the
  // silent refresh never asks.
  if (reply.left(3) == QLatin1String("ERR") && !Silent) ForgetPassword(fields.value(1));
  done(false);
}

void TFormMyAccount::ForgetPassword(const QString& Text) {
  AskYesNoLater(this, Text + QStringLiteral("\r\n") + Messages[149], [](bool yes) {
    if (yes) TURL::Open(WebServiceUrl(QStringLiteral("/forget_password.php")));
  });
}

void TFormMyAccount::SaveLoginData() {
  // QSaveFile writes to a temporary file and replaces the old one at commit, so a failed write
  // leaves the former login file whole.
  QSaveFile f(StoredLoginFile());
  if (f.open(QIODevice::WriteOnly)) {
    f.write((AccountEmail + QStringLiteral("\n") + kPasswordInKeyring + QStringLiteral("\n")).toUtf8());
    // Done before the commit, so the file has its narrow rights when it appears under its final
    // name.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!f.commit()) LogTag(QStringLiteral("SaveLoginData"), QStringLiteral("cannot write ") + StoredLoginFile());
  }
  oldPlainLogin_ = false;
  ButtonLogOut->show();
  QPointer<TFormMyAccount> self(this);
  // The file already names the keyring at this point. If the store fails, the next start finds no
  // password there and the user has to log in again.
  keyring::Store(AccountEmail, AccountPassword, this, [self](const keyring::Answer& a) {
    if (a.outcome == keyring::Outcome::Ok || !self) return;
    LogTag(QStringLiteral("SaveLoginData"), QStringLiteral("no keyring: the password is kept for this run only (") +
                                                a.error + QLatin1Char(')'));
    // Each failure is logged, but the user is told once per window.
    if (!self->toldNoKeyring_) {
      self->toldNoKeyring_ = true;
      ShowInfoMessage(QStringLiteral("No keyring is available: the password will be asked for at the next start."));
    }
  });
}

void TFormMyAccount::LoadLoginData(std::function<void(bool found)> done) {
  QFile f(StoredLoginFile());
  if (!f.open(QIODevice::ReadOnly)) return done(false);
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
  const QString email = lines.value(0).trimmed();
  QString second = lines.value(1);
  // Only the carriage return of a Windows line end is cut. The line is not trimmed, because spaces
  // may belong to the password.
  if (second.endsWith(QLatin1Char('\r'))) second.chop(1);
  if (email.isEmpty()) return done(false);
  AccountEmail = email;
  // Filled in even when no password turns up later, so the user has only that left to type.
  EditEmail->setText(email);
  if (second != kPasswordInKeyring) {
    // The older form: the password in plain text, rewritten without it at the next save.
    oldPlainLogin_ = !second.isEmpty();
    AccountPassword = second;
    // An empty second line means an address without a password and counts as not found.
    return done(oldPlainLogin_);
  }
  QPointer<TFormMyAccount> self(this);
  keyring::Read(email, this, [self, done](const keyring::Answer& a) {
    if (!self) return;
    if (a.outcome != keyring::Outcome::Ok) {
      LogTag(QStringLiteral("LoadLoginData"), QStringLiteral("no stored password: ") + a.error);
      return done(false);
    }
    AccountPassword = a.secret;
    done(true);
  });
}

// Only switches things on; AccountLogout is what greys the labels again and brings the two panels
// back.
void TFormMyAccount::ShowAccountInfo() {
  LabelAccountTitle->setText(QStringLiteral("Welcome : ") + AccountName);
  if (IAAvailable) {
    LabelAiTitle->setEnabled(true);
    LabelAiInfo->setText(Messages[150] + AiServiceUntil + QStringLiteral("\r\n") + Messages[151] +
                         QString::number(AiMinutesLeft.load()));
    LabelAiInfo->setEnabled(true);
  }
  if (ISLogged) {
    LabelSyncroTitle->setEnabled(true);
    LabelSyncroInfo->setEnabled(true);
  }
  PanelCreateAccount->hide();
  PanelLogin->hide();
}

void TFormMyAccount::AccountLogout() {
  QFile::remove(StoredLoginFile());
  keyring::Remove(AccountEmail, this, [](const keyring::Answer& a) {
    // NotFound is no failure here: the password may never have reached the keyring.
    if (a.outcome != keyring::Outcome::Ok && a.outcome != keyring::Outcome::NotFound)
      LogTag(QStringLiteral("AccountLogout"), a.error);
  });
  AccountName = QStringLiteral("Unregistered USER");
  IAAvailable = false;
  LabelAiInfo->setText(Messages[140]);
  for (QLabel* l : {LabelAiInfo, LabelAiTitle, LabelSyncroTitle, LabelSyncroInfo}) l->setEnabled(false);
  LabelAccountTitle->setText(QStringLiteral("Welcome : ") + AccountName);
  PanelLogin->show();
  PanelCreateAccount->show();
  ButtonLogOut->hide();
  // The empty password also stops TimerRefreshDataTimer from logging in again.
  AccountPassword.clear();
  AccountCode.set({});
  ISLogged = false;
}

void TFormMyAccount::ButtonLoginClick() {
  // Tested before the shared address and password are overwritten, since a running login reads
  // them only after its probe has answered.
  if (loginRunning_) return;
  AccountEmail = EditEmail->text().trimmed();
  AccountPassword = EditPassword->text();
  QPointer<TFormMyAccount> self(this);
  AccountLogin(false, [self](bool ok) {
    if (!self || !ok) return;
    self->SaveLoginData();
    self->ShowAccountInfo();
  });
}

void TFormMyAccount::ButtonLogoutClick() {
  QPointer<TFormMyAccount> self(this);
  AskYesNoLater(this, Messages[138], [self](bool yes) {
    if (yes && self) self->AccountLogout();
  });
}

QString TFormMyAccount::SignedPage(const QString& page) const {
  // Joined with "&", so the page passed in must already carry a "?" and a first parameter, as
  // "/news.php?news=245" does.
  return WebServiceUrl(page) + QLatin1Char('&') + MakeSipParam(AccountCode.get());
}

void TFormMyAccount::ButtonOpenAiClick() {
  if (!ISLogged) return ShowInfoMessage(Messages[137]);
  if (IAAvailable) {
    LogTag(QStringLiteral("Open AI page"), WebServiceUrl(QStringLiteral("/mt010.php")));  // the signature stays out
    TURL::Open(SignedPage(QStringLiteral("/mt010.php?from=") + AppTag));
    return;
  }
  QPointer<TFormMyAccount> self(this);
  AskYesNoLater(this, Messages[139], [self](bool yes) {
    if (yes && self) TURL::Open(self->SignedPage(QStringLiteral("/news.php?news=245")));
  });
}

void TFormMyAccount::ButtonCreateAccountClick() {
  TURL::Open(WebServiceUrl(QStringLiteral("/register.php?from=") + AppTag));
}

void TFormMyAccount::ButtonRemoteAssClick() {
  TURL::Open(WebServiceUrl(QStringLiteral("/download_new.php?area=ZVREMOTE")));
}

void TFormMyAccount::ButtonOpenSupportClick() {
  PanelContact->show();
  if (ISLogged) Edit1->setText(AccountName);
}

void TFormMyAccount::Label2Click() { PanelContact->hide(); }
void TFormMyAccount::Edit1Enter() { SetLabelColor(Label2Name, false); }
void TFormMyAccount::Edit2Enter() { SetLabelColor(Label3Email, false); }
void TFormMyAccount::Memo1Enter() { SetLabelColor(Label5YourMessage, false); }

void TFormMyAccount::ButtonSendMessageClick() {
  // The message is cut to 2048 characters before encoding, so the encoded text in the address can
  // be longer.
  const QString name = Edit1->text(), email = Edit2->text().trimmed(), message = Memo1->toPlainText().left(2048);
  const bool nameOk = !name.trimmed().isEmpty(), emailOk = PlausibleEmail(email), messageOk = !message.trimmed().isEmpty();
  // All three labels are coloured before the return, so the user sees every wrong field at once.
  // Entering a field clears its label again; the number in Edit3 is not checked.
  SetLabelColor(Label2Name, !nameOk);
  SetLabelColor(Label3Email, !emailOk);
  SetLabelColor(Label5YourMessage, !messageOk);
  if (!nameOk || !emailOk || !messageOk) return ShowInfoMessage(Messages[141]);
  // The typed address goes only into "from" and "reply"; the recipient is the build's own.
  const QString query = QStringLiteral("from=") + Enc(email) + QStringLiteral("&reply=") + Enc(email) +
                        QStringLiteral("&to=") + Enc(SupportRecipient) + QStringLiteral("&obj=") +
                        Enc(QStringLiteral("Support [") + QStringLiteral("Zonvale Gold MAC") + QStringLiteral("] from ") + name) +
                        QStringLiteral("&msg=") + Enc(message + QStringLiteral("\r\n\r\n") + QStringLiteral("WA:") + Edit3->text()) +
                        QStringLiteral("&aruba=1") + QStringLiteral("&pwd=") + Enc(WebService().MailAccessValue);
  QPointer<TFormMyAccount> self(this);
  GetURLAsStringLater(WebServiceUrl(QStringLiteral("/admin/send_email.php?") + query), this, [self](const QString& reply) {
    // The reply is shown even if the window has gone; only hiding the panel needs it.
    ShowInfoMessage(reply);
    if (self) self->PanelContact->hide();
  });
}

void TFormMyAccount::ButtonSyncroWebClick() {
  if (!ISLogged) return ShowInfoMessage(Messages[137]);
  const QString code = AccountCode.get();
  const QString id = SyncFolderIdOf(code);
  ReceiveFolderId.set(id);
  LogTag(QStringLiteral("ID_Syncro"), MaskedSecret(id));
  SetBusy(true);
  QPointer<TFormMyAccount> self(this);
  const QString headers = QStringLiteral("version: 20240301") + QStringLiteral("|codice:") + code + QStringLiteral("|id:") + id;
  const QString url = WebServiceUrl(QStringLiteral("/zu020.php?action=list_golddesk"));
  // The worker gets its strings by value and merely carries self along. The pointer is tested and
  // used back on the GUI thread, where widgets have to be handled.
  StartOwnedThread([self, headers, url] {
    QString reply;
    // A failed request leaves the reply empty, which then fails the "OK " test below and is
    // handled like a refusal.
    try {
      reply = HttpPostFile(QString(), headers, url);
    } catch (const WebRequestError& e) {
      LogTag(QStringLiteral("Response"), e.message());
    }
    PostToGui([self, reply] {
      if (!self) return;
      self->SetBusy(false);
      LogTag(QStringLiteral("Response"), reply.left(48));
      // "OK " counts in any letter case, and a reply of 48 characters still passes while one of 49
      // is taken as a failure.
      if (reply.left(3).toUpper() != QLatin1String("OK ") || reply.size() > 48) {
        ShowInfoMessage(QStringLiteral("No files found or internet connection failed"));
        self->RunReceiveDoneIfAuto();
        return;
      }
      SyncListName = reply.mid(4).left(255).trimmed();
      // A "no" ends an automatic receive by closing the window; after a click by the user the
      // window just stays open.
      AskYesNoLater(self, Messages[155], [self](bool yes) {
        if (!self) return;
        if (yes) self->InitSyncroOperation(WSYNCROPATH, self->FAutoClose);
        else self->RunReceiveDoneIfAuto();
      });
    });
  });
}

void TFormMyAccount::InitSyncroOperation(const QString& basePath, bool autoclose) {
  auto* receive = new TformDownloadGeneric(this, QStringLiteral("web_db_download"), basePath, autoclose);
  // Running the callbacks here empties the list, so closing the account window afterwards does not
  // call them again.
  connect(receive, &TformDownloadGeneric::Closed, this, [this] {
    emit ReceiveClosed();
    RunReceiveDone();
  });
}

void TFormMyAccount::RunReceiveDoneIfAuto() {
  // The callbacks are not run directly: close() leads to closeEvent, which queues them.
  if (FAutoClose) close();
}

void TFormMyAccount::DownloadWebList(QWidget* owner, std::function<void()> done) {
  if (FormMyAccount == nullptr) FormMyAccount = new TFormMyAccount(owner);
  // Queued before the window is shown, so the caller is already waiting whichever way the receive
  // ends.
  if (done) PendingReceiveDone().push_back(std::move(done));
  const bool wasVisible = FormMyAccount->isVisible();
  // Must be set before show(), because showEvent leads to FormShow, which reads and clears it.
  FormMyAccount->FAutoStartSync = true;
  // Qt applies a change of modality only when a window is next shown, so it is set just for a
  // hidden one.
  if (!wasVisible) FormMyAccount->setWindowModality(Qt::WindowModal);
  FormMyAccount->show();
  FormMyAccount->raise();
  // show() on a visible window sends no show event, so FormShow is called by hand.
  if (wasVisible) FormMyAccount->FormShow();
}

void TFormMyAccount::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFormMyAccount::FormShow() {
  // Reset at each showing, so a window the user opens stays open after a failed or declined
  // receive. AutoStartSync sets it again for an automatic one.
  FAutoClose = false;
  if (!FAutoStartSync) return;
  FAutoStartSync = false;
  QPointer<TFormMyAccount> self(this);
  // Put off to the event loop, so the show event is finished before a receive can open messages
  // over the window.
  CallLater(this, 0, [self] { self->AutoStartSync(50); });
}

// Calls itself again with one try fewer while a login or the startup load runs. After 50 waits it
// goes on regardless, and ButtonSyncroWebClick then tells the user if nobody is logged in.
void TFormMyAccount::AutoStartSync(int triesLeft) {
  // The stored login may still be on its way: the receive waits for it, a while.
  if ((loginRunning_ || startupPending_) && triesLeft > 0) {
    QPointer<TFormMyAccount> self(this);
    CallLater(this, 100, [self, triesLeft] {
      if (self) self->AutoStartSync(triesLeft - 1);
    });
    return;
  }
  // Set before the click, because the failure paths of the receive look at it to decide whether to
  // close.
  FAutoClose = true;
  ButtonSyncroWebClick();
}

// The waiting callbacks are put off to the event loop, so they run after the close event has been
// handled and not in the middle of it.
void TFormMyAccount::closeEvent(QCloseEvent* event) {
  PanelContact->hide();
  event->accept();
  // A receive asked for from the database window ends when this window closes without one.
  if (FAutoClose) CallLater(this, 0, [] { RunReceiveDone(); });
}

void TFormMyAccount::ButtonCloseClick() { close(); }

void TFormMyAccount::TimerRefreshDataTimer() {
  // The timer runs from the window's creation, so most of the filtering is here: a hidden window,
  // a running request or a missing address or password skips this turn.
  if (!isVisible() || loginRunning_ || AccountEmail.isEmpty() || AccountPassword.isEmpty()) return;
  QPointer<TFormMyAccount> self(this);
  // Silent, so a lost connection or a refusal during a refresh brings up no message; the labels
  // then keep what they last showed.
  AccountLogin(true, [self](bool ok) {
    if (ok && self) self->ShowAccountInfo();
  });
}

// Labels have no click signal, so a mouse release on one is turned into its action here, and focus
// entering a form field clears that field's red label. The base class returns false, so the
// watched widget still gets the event.
bool TFormMyAccount::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == LabelCreateVrk) ButtonCreateAccountClick();
    if (watched == Label2) Label2Click();
  }
  if (event->type() == QEvent::FocusIn) {
    if (watched == Edit1) Edit1Enter();
    if (watched == Edit2) Edit2Enter();
    if (watched == Memo1) Memo1Enter();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zv
