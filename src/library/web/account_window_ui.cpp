// The widgets of the account window.
#include "library/web/account_window.h"

#include "playback/gui/named_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

// Builds the account window: ServicePanel makes one title, info and button block, and
// CreateControls calls it five times for the scrolling service list. CreateControls first makes
// the widgets, then stacks the login area, the services, the contact form and the close row in one
// root layout, and connects signals last, when every sender exists. ServicePanel hands its widgets
// back through references to pointers, so the window's own fields point at them. The handlers
// reached through those connections are members of TFormMyAccount. The log-out button and the
// contact form start hidden.
QWidget* ServicePanel(QWidget* parent, const QString& name, QLabel*& title, const QString& titleName,
                      QLabel*& info, const QString& infoName, QPushButton*& button, const QString& buttonName) {
  auto* panel = MakeNamed<QWidget>(parent, name);
  auto* l = new QVBoxLayout(panel);
  // The three pointers are the caller's variables, so after the call the window can set texts and
  // connect the button through its own fields.
  title = MakeNamed<QLabel>(panel, titleName);
  info = MakeNamed<QLabel>(panel, infoName);
  info->setWordWrap(true);
  button = MakeNamed<QPushButton>(panel, buttonName);
  l->addWidget(title);
  l->addWidget(info);
  l->addWidget(button);
  return panel;
}

}  // namespace

// Meant to run once per window: a second call would make a second set of widgets and overwrite the
// fields, and Qt refuses to install another layout on a widget that already has one.
void TFormMyAccount::CreateControls() {
  setWindowTitle(QStringLiteral("VRKAccount"));
  auto* root = new QVBoxLayout(this);

  Panel1 = MakeNamed<QWidget>(this, QStringLiteral("Panel1"));
  auto* top = new QVBoxLayout(Panel1);
  LabelAccountTitle = MakeNamed<QLabel>(Panel1, QStringLiteral("LabelAccountTitle"), QStringLiteral("Welcome : Unregistered USER"));
  PanelLogin = MakeNamed<QWidget>(Panel1, QStringLiteral("PanelLogin"));
  auto* login = new QGridLayout(PanelLogin);
  labeluser = MakeNamed<QLabel>(PanelLogin, QStringLiteral("labeluser"), QStringLiteral("E-mail"));
  labelpwd = MakeNamed<QLabel>(PanelLogin, QStringLiteral("labelpwd"), QStringLiteral("Password"));
  EditEmail = MakeNamed<QLineEdit>(PanelLogin, QStringLiteral("EditEmail"));
  EditPassword = MakeNamed<QLineEdit>(PanelLogin, QStringLiteral("EditPassword"));
  EditEmail->setMaxLength(64);
  EditPassword->setMaxLength(64);
  EditPassword->setEchoMode(QLineEdit::Password);
  ButtonLogin = MakeNamed<QPushButton>(PanelLogin, QStringLiteral("ButtonLogin"), QStringLiteral("Login"));
  LabelCreateVrk = MakeNamed<QLabel>(PanelLogin, QStringLiteral("LabelCreateVrk"), QStringLiteral("Create new VRK account"));
  login->addWidget(labeluser, 0, 0);
  login->addWidget(EditEmail, 0, 1);
  login->addWidget(labelpwd, 1, 0);
  login->addWidget(EditPassword, 1, 1);
  login->addWidget(ButtonLogin, 2, 1);
  login->addWidget(LabelCreateVrk, 3, 1);
  ButtonLogOut = MakeNamed<QPushButton>(Panel1, QStringLiteral("ButtonLogOut"), QStringLiteral("LOG OUT"));
  // The window starts in its logged-out look: PanelLogin is visible and this button is not. Code
  // that changes the login state has to switch both.
  ButtonLogOut->hide();
  top->addWidget(LabelAccountTitle);
  top->addWidget(PanelLogin);
  top->addWidget(ButtonLogOut);

  Panel2 = MakeNamed<QWidget>(this, QStringLiteral("Panel2"));
  auto* services = new QVBoxLayout(Panel2);
  LabelFormSubtitle = MakeNamed<QLabel>(Panel2, QStringLiteral("LabelFormSubtitle"));
  ScrollBox = MakeNamed<QScrollArea>(Panel2, QStringLiteral("ScrollBox"));
  // Created without a parent, because QScrollArea takes ownership in setWidget below. The service
  // panels are built inside it first.
  auto* inner = new QWidget;
  auto* list = new QVBoxLayout(inner);
  PanelZonvaleAi = ServicePanel(inner, QStringLiteral("PanelZonvaleAi"), LabelAiTitle, QStringLiteral("LabelAiTitle"),
                                LabelAiInfo, QStringLiteral("LabelAiInfo"), ButtonOpenAi, QStringLiteral("ButtonOpenAi"));
  // Only the AI title and the texts of the web playlist panel are set here. The labels and buttons
  // of the other three service panels are still without text when this method ends.
  LabelAiTitle->setText(QStringLiteral("Zonvale AI"));
  PanelWebSyncro = ServicePanel(inner, QStringLiteral("PanelWebSyncro"), LabelSyncroTitle, QStringLiteral("LabelSyncroTitle"),
                                LabelSyncroInfo, QStringLiteral("LabelSyncroInfo"), ButtonSyncroWeb,
                                QStringLiteral("ButtonSyncroWeb"));
  LabelSyncroTitle->setText(QStringLiteral("Download Web Playlists"));
  LabelSyncroInfo->setText(QStringLiteral("Download a syncronized database from Zonvale Pro Desktop versions"));
  ButtonSyncroWeb->setText(QStringLiteral(">>>"));
  PanelCreateAccount = ServicePanel(inner, QStringLiteral("PanelCreateAccount"), LabelAcTitle, QStringLiteral("LabelAcTitle"),
                                    LabelAcInfo, QStringLiteral("LabelAcInfo"), ButtonCreateAccount,
                                    QStringLiteral("ButtonCreateAccount"));
  PanelSupport = ServicePanel(inner, QStringLiteral("PanelSupport"), LabelSupportTitle, QStringLiteral("LabelSupportTitle"),
                              LabelSupportInfo, QStringLiteral("LabelSupportInfo"), ButtonOpenSupport,
                              QStringLiteral("ButtonOpenSupport"));
  PanelRemoteAss = ServicePanel(inner, QStringLiteral("PanelRemoteAss"), LabelRATitle, QStringLiteral("LabelRATitle"),
                                LabelRaInfo, QStringLiteral("LabelRaInfo"), ButtonRemoteAss, QStringLiteral("ButtonRemoteAss"));
  for (QWidget* p : {PanelZonvaleAi, PanelWebSyncro, PanelCreateAccount, PanelSupport, PanelRemoteAss}) list->addWidget(p);
  // The layout must already be on the inner widget at this point: Qt does not show a scroll area's
  // widget whose layout is added after setWidget.
  ScrollBox->setWidget(inner);
  // Lets the inner widget follow the width of the scroll area, so the wrapped info labels reflow.
  // Without it the widget would keep its own size.
  ScrollBox->setWidgetResizable(true);
  services->addWidget(LabelFormSubtitle);
  services->addWidget(ScrollBox);
  // Disabling a label only greys its text. ButtonOpenAi and ButtonSyncroWeb are not touched here
  // and stay clickable.
  for (QLabel* l : {LabelAiTitle, LabelAiInfo, LabelSyncroTitle, LabelSyncroInfo}) l->setEnabled(false);

  PanelContact = MakeNamed<QWidget>(this, QStringLiteral("PanelContact"));
  auto* contact = new QGridLayout(PanelContact);
  Label2Name = MakeNamed<QLabel>(PanelContact, QStringLiteral("Label2Name"));
  Label3Email = MakeNamed<QLabel>(PanelContact, QStringLiteral("Label3Email"), QStringLiteral("E-mail"));
  Label4WappNum = MakeNamed<QLabel>(PanelContact, QStringLiteral("Label4WappNum"));
  Label5YourMessage = MakeNamed<QLabel>(PanelContact, QStringLiteral("Label5YourMessage"));
  Label6WappNote = MakeNamed<QLabel>(PanelContact, QStringLiteral("Label6WappNote"),
                                     QStringLiteral(" * Optional field , include international prefix"));
  Edit1 = MakeNamed<QLineEdit>(PanelContact, QStringLiteral("Edit1"));
  Edit2 = MakeNamed<QLineEdit>(PanelContact, QStringLiteral("Edit2"));
  Edit3 = MakeNamed<QLineEdit>(PanelContact, QStringLiteral("Edit3"));
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->setMaxLength(64);
  Memo1 = MakeNamed<QPlainTextEdit>(PanelContact, QStringLiteral("Memo1"));
  ButtonSendMessage = MakeNamed<QPushButton>(PanelContact, QStringLiteral("ButtonSendMessage"));
  Label2 = MakeNamed<QLabel>(PanelContact, QStringLiteral("Label2"), QStringLiteral("X"));
  // The form is a grid of three columns: captions in column 0, inputs across columns 1 and 2. The
  // "X" label sits alone in row 0, column 2, above the right end of the inputs.
  contact->addWidget(Label2, 0, 2);
  contact->addWidget(Label2Name, 1, 0);
  contact->addWidget(Edit1, 1, 1, 1, 2);
  contact->addWidget(Label3Email, 2, 0);
  contact->addWidget(Edit2, 2, 1, 1, 2);
  contact->addWidget(Label4WappNum, 3, 0);
  contact->addWidget(Edit3, 3, 1, 1, 2);
  contact->addWidget(Label6WappNote, 4, 1, 1, 2);
  contact->addWidget(Label5YourMessage, 5, 0);
  contact->addWidget(Memo1, 5, 1, 1, 2);
  contact->addWidget(ButtonSendMessage, 6, 1, 1, 2);
  // Hidden widgets take no room in a QVBoxLayout, so Panel2 has the space until the form is shown.
  PanelContact->hide();

  // Made without a parent; root->addLayout below gives it one, and ButtonClose is laid out from
  // then on.
  auto* bottom = new QHBoxLayout;
  ButtonClose = MakeNamed<QPushButton>(this, QStringLiteral("ButtonClose"), QStringLiteral("X"));
  bottom->addStretch();
  bottom->addWidget(ButtonClose);

  root->addWidget(Panel1);
  root->addWidget(Panel2);
  root->addWidget(PanelContact);
  root->addLayout(bottom);

  TimerRefreshData = MakeNamed<QTimer>(this, QStringLiteral("TimerRefreshData"));
  // One minute in milliseconds. Only the interval is set; the timer does not run until start() is
  // called on it.
  TimerRefreshData->setInterval(60000);

  connect(ButtonLogin, &QPushButton::clicked, this, &TFormMyAccount::ButtonLoginClick);
  // Enter in either login field runs the same slot as a click on ButtonLogin, so the slot cannot
  // assume that the button was the sender.
  connect(EditEmail, &QLineEdit::returnPressed, this, &TFormMyAccount::ButtonLoginClick);
  connect(EditPassword, &QLineEdit::returnPressed, this, &TFormMyAccount::ButtonLoginClick);
  connect(ButtonLogOut, &QPushButton::clicked, this, &TFormMyAccount::ButtonLogoutClick);
  connect(ButtonOpenAi, &QPushButton::clicked, this, &TFormMyAccount::ButtonOpenAiClick);
  connect(ButtonSyncroWeb, &QPushButton::clicked, this, &TFormMyAccount::ButtonSyncroWebClick);
  connect(ButtonCreateAccount, &QPushButton::clicked, this, &TFormMyAccount::ButtonCreateAccountClick);
  connect(ButtonOpenSupport, &QPushButton::clicked, this, &TFormMyAccount::ButtonOpenSupportClick);
  connect(ButtonRemoteAss, &QPushButton::clicked, this, &TFormMyAccount::ButtonRemoteAssClick);
  connect(ButtonSendMessage, &QPushButton::clicked, this, &TFormMyAccount::ButtonSendMessageClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TFormMyAccount::ButtonCloseClick);
  connect(TimerRefreshData, &QTimer::timeout, this, &TFormMyAccount::TimerRefreshDataTimer);
  // QLabel has no clicked signal, so clicks on LabelCreateVrk and Label2 can only be seen through
  // the window's eventFilter. The casts give the list one element type, which the range loop
  // needs. For Memo1 the filter sees key and focus events, while Qt delivers mouse events of a
  // text edit to its viewport.
  for (QObject* o : {static_cast<QObject*>(LabelCreateVrk), static_cast<QObject*>(Label2), static_cast<QObject*>(Edit1),
                     static_cast<QObject*>(Edit2), static_cast<QObject*>(Memo1)})
    o->installEventFilter(this);
}

}  // namespace zv
