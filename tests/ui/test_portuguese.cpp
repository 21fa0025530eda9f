// Under a Brazilian desktop (LANG=pt_BR.UTF-8): Qt's own texts and everything
// the program adds come in Portuguese; the design's captions and the device's
// messages stay as they are.

#include "cli/CommandLine.h"
#include "i18n/Translate.h"
#include "protocol/ConfigRecord.h"
#include "ui/FieldEdit.h"
#include "ui/FieldHints.h"
#include "ui/Main.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <memory>

class PortugueseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void qtTextsFollowTheLocale();
    void programTextsAreTranslated_data();
    void programTextsAreTranslated();
    void placeholdersTakeTheTranslatedOrder();
    void windowHintAndCommandLineError();
    void captionsAndDeviceMessagesStay();
};

void PortugueseTest::initTestCase()
{
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    QVERIFY(igate::InstallTranslations(*QCoreApplication::instance(), QLocale()));
}

void PortugueseTest::qtTextsFollowTheLocale()
{
    // The buttons of every message box and dialog come from Qt's catalogue.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Desfazer"));
}

void PortugueseTest::programTextsAreTranslated_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("portuguese");

    QTest::newRow("file action") << "SettingsFileActions"
                                 << "Save Settings to File..."
                                 << "Salvar configurações em arquivo...";
    QTest::newRow("show password") << "FieldEdit"
                                   << "Show the password"
                                   << "Mostrar a senha";
    QTest::newRow("arrow") << "Window"
                           << "Increase %1"
                           << "Aumentar %1";
}

void PortugueseTest::programTextsAreTranslated()
{
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, portuguese);

    const QByteArray contextBytes = context.toUtf8();
    const QByteArray englishBytes = english.toUtf8();
    QCOMPARE(QCoreApplication::translate(contextBytes.constData(), englishBytes.constData()),
             portuguese);
}

// A message from the Qt-free code: looked up, then filled with its values.
void PortugueseTest::placeholdersTakeTheTranslatedOrder()
{
    const igate::Message message = igate::MakeMessage(
        "CommandLine", IGATE_TR("CommandLine", "%1: unexpected argument \"%2\""), "check",
        "b.json");
    QCOMPARE(igate::Translate(message), QStringLiteral("check: argumento inesperado \"b.json\""));
    // A template with no translation comes out in English, filled.
    const igate::Message unknown = igate::MakeMessage("Hints", "%1 is %2", "x", "y");
    QCOMPARE(igate::Translate(unknown), QStringLiteral("x is y"));
}

void PortugueseTest::windowHintAndCommandLineError()
{
    TForm1 form;
    form.setConfigText(igate::WifiPassword, "senha\xe9");
    QCOMPARE(form.fieldHints()->hint(igate::WifiPassword),
             QStringLiteral("Este campo contém bytes que não são texto UTF-8; eles são mantidos "
                            "exatamente como estão, a menos que você edite o campo."));

    const auto parsed = igate::cli::ParseCommandLine({QStringLiteral("reed")});
    QVERIFY(!parsed.options);
    QCOMPARE(parsed.error, QStringLiteral("comando desconhecido \"reed\""));
}

void PortugueseTest::captionsAndDeviceMessagesStay()
{
    TForm1 form;
    QStringList messages;
    form.setMessagePresenter([&](const QString &message) { messages << message; });
    QCOMPARE(form.Label2->text(), QStringLiteral("Wifi SSID:"));
    QCOMPARE(form.Label10->text(), QStringLiteral("Max Packets TX on Minute:"));
    QCOMPARE(form.btRead->text(), QStringLiteral("Read Config"));
    QCOMPARE(form.btWriteConfig->text(), QStringLiteral("Write Config"));
    QCOMPARE(form.Label13->text(), QStringLiteral("reading"));
    QCOMPARE(form.windowTitle(), QStringLiteral("ESP32 Quillon iGate Config"));

    form.edtcom->setText(QStringLiteral("/nonexistent/igate-port"));
    form.btWriteConfig->click();
    QCOMPARE(messages, QStringList{QStringLiteral("Serial Port Error!")});
}

QTEST_MAIN(PortugueseTest)
#include "test_portuguese.moc"
