// Under a Brazilian desktop (LANG=pt_BR.UTF-8): Qt's own texts and everything
// the program adds come in Portuguese; the design's captions and the device's
// messages stay as they are.

#include "aprsis/LoginTestReport.h"
#include "checks/AprsChecks.h"
#include "cli/CommandLine.h"
#include "exchange/ExchangeOutcome.h"
#include "i18n/Translate.h"
#include "protocol/ConfigRecord.h"
#include "serial/PortFinder.h"
#include "serial/SerialLine.h"
#include "serial/core/PortDiagnosis.h"
#include "settings/SettingsFile.h"
#include "ui/FieldEdit.h"
#include "ui/FieldHints.h"
#include "ui/Main.h"
#include "util/ValueLines.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <cerrno>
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
    void countedTextsTakeThePluralForm_data();
    void countedTextsTakeThePluralForm();
    void windowHintAndCommandLineError();
    void wordedOutsideTheWindow_data();
    void wordedOutsideTheWindow();
    void missingPortIsDiagnosedInPortuguese();
    void staleLockAndOwnTerminalInPortuguese();
    void portsFoundAreListedInPortuguese();
    void portHoldersAreListedInPortuguese();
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

// Counted texts of the Qt-free code take the catalogue's plural form; one
// without a translation keeps its English singular for one.
void PortugueseTest::windowHintAndCommandLineError()
{
    TForm1 form;
    form.setConfigText(igate::WifiPassword, "senha\xe9");
    QCOMPARE(form.fieldHints()->hint(igate::WifiPassword),
             QStringLiteral("Este campo contém bytes que não são texto UTF-8; eles são mantidos "
                            "exatamente como estão, a menos que você edite o campo."));

    const auto parsed = igate::cli::ParseCommandLine({QStringLiteral("reed")});
    QVERIFY(!parsed.options);
    QCOMPARE(parsed.error, QStringLiteral("comando desconhecido \"reed\"; você quis dizer read?"));
}

// Texts from the Qt-free checks, the settings file and the command line,
// with a rule nested inside a file or argument error worded in Portuguese too.
void PortugueseTest::wordedOutsideTheWindow_data()
{
    QTest::addColumn<QString>("worded");
    QTest::addColumn<QString>("portuguese");

    QTest::newRow("callsign hint")
        << igate::Translate(*igate::CheckCallsign("N0"))
        << "Um indicativo deve ter de 3 a 6 letras e dígitos antes do SSID, não 2.";
    // The character a hint names is worded in Portuguese as well.
    QTest::newRow("server hint: a space")
        << igate::Translate(*igate::CheckServer("my server"))
        << "O nome do servidor só pode ter letras, dígitos, pontos e hífens, não um espaço.";
    QTest::newRow("login hint: a character outside ASCII")
        << igate::Translate(*igate::CheckLogin("PY\xc3\x87"
                                               "0XYZ-10"))
        << "O login só pode ter letras e dígitos antes do SSID, não um caractere fora de A-Z e "
           "0-9.";
    QTest::newRow("control character hint")
        << igate::Translate(*igate::CheckControlCharacters("a\tb"))
        << "Esta configuração contém um caractere de controle (0x09): o dispositivo a guarda, "
           "mas a iGate dificilmente espera isso.";
    QTest::newRow("refusal")
        << igate::Translate(
               igate::DescribeRefusal({igate::WifiSsid, igate::RefusalReason::TooLong, 60, {}}))
        << "Wifi SSID não pode ser enviado ao dispositivo: no máximo 30 bytes, não 60.";
    QTest::newRow("filter hint") << igate::Translate(*igate::CheckFilter(""))
                                 << "O filtro está vazio: a iGate não enviará nada da Internet "
                                    "para RF.";
    QTest::newRow("file: unknown key")
        << igate::ParseSettings(R"({"callsign": "N0CALL"})", "a.json", igate::MissingKeys::Allow)
               .error
        << "a.json: \"callsign\": chave desconhecida (as chaves são wifi_ssid, wifi_password, "
           "aprs_server, aprs_port, aprs_login, aprs_passcode, aprs_filter, max_packets)";
    QTest::newRow("file: rule inside")
        << igate::ParseSettings(R"({"aprs_port": "123456"})", "a.json", igate::MissingKeys::Allow)
               .error
        << "a.json: aprs_port: no máximo 5 bytes, não 6";
    QTest::newRow("file: not JSON")
        << igate::ParseSettings("{\n  \"wifi_ssid\" 1", "a.json", igate::MissingKeys::Allow).error
        << "a.json: JSON inválido em linha 2, coluna 15: esperado \":\"";
    QTest::newRow("file: misspelt key")
        << igate::ParseSettings(R"({"aprs_filtr": "m/50"})", "a.json", igate::MissingKeys::Allow)
               .error
        << "a.json: \"aprs_filtr\": chave desconhecida; você quis dizer aprs_filter? (as chaves "
           "são "
           "wifi_ssid, wifi_password, aprs_server, aprs_port, aprs_login, aprs_passcode, "
           "aprs_filter, max_packets)";
    QTest::newRow("file: too large a number")
        << igate::ParseSettings(R"({"aprs_passcode": 1e400})", "a.json", igate::MissingKeys::Allow)
               .error
        << "a.json: aprs_passcode: o número 1e400 é grande demais: o dispositivo guarda no máximo "
           "10 dígitos";
    QTest::newRow("file: a device")
        << igate::LoadSettingsFile(QStringLiteral("/dev/null"), igate::MissingKeys::Allow).error
        << "/dev/null: um dispositivo, não um arquivo de configurações: as configurações são "
           "lidas de arquivos comuns (ou da entrada padrão, indicada como -)";
    QTest::newRow("set: rule inside")
        << igate::cli::ParseCommandLine({"set", "--port", "/dev/ttyUSB0", "aprs_port=99999999"})
               .error
        << "set: aprs_port: no máximo 5 bytes, não 8";
    QTest::newRow("set: no KEY=VALUE")
        << igate::cli::ParseCommandLine({"read", "--no-verify", "--port", "/dev/ttyUSB0"}).error
        << "--no-verify é só para write e set";
}

void PortugueseTest::wordedOutsideTheWindow()
{
    QFETCH(QString, worded);
    QFETCH(QString, portuguese);
    QCOMPARE(worded, portuguese);
}

// Counted texts take the Portuguese form for their number (one form for 0
// and 1, another from 2); a counted text that no catalogue holds takes the
// English form for its number.
void PortugueseTest::countedTextsTakeThePluralForm_data()
{
    QTest::addColumn<QString>("worded");
    QTest::addColumn<QString>("expected");

    const auto brokeOff = [](std::size_t bytes) {
        igate::ExchangeOutcome outcome = igate::MakeOutcome(igate::OutcomeKind::BadData);
        outcome.badData.kind = igate::BadDataKind::WrongLength;
        outcome.badData.bytes = bytes;
        outcome.badData.ended = false;
        return igate::Translate(igate::WordOutcome(outcome).details.at(0));
    };
    QTest::newRow("one byte") << brokeOff(1)
                              << "A resposta não continha um registro de configurações válido: "
                                 "ela parou após 1 byte de 187.";
    QTest::newRow("two bytes") << brokeOff(2)
                               << "A resposta não continha um registro de configurações válido: "
                                  "ela parou após 2 bytes de 187.";
    QTest::newRow("one line") << igate::Translate(igate::SplitValueLines("a\nb\n", 1).error)
                              << "a entrada padrão deve conter 1 linha, para o único valor "
                                 "KEY=-, mas contém 2";
    QTest::newRow("three lines") << igate::Translate(igate::SplitValueLines("a\n", 3).error)
                                 << "a entrada padrão terminou após 1 das 3 linhas necessárias, "
                                    "uma para cada valor KEY=-";
    QTest::newRow("one parameter") << igate::Translate(*igate::CheckFilter("r/10"))
                                   << "O termo de filtro \"r/10\" não foi entendido: ele tem 1 "
                                      "parâmetro, não 3; esperado r/lat/lon/dist.";
    const auto packetRate = [](long long packets) {
        igate::aprsis::TestResult result;
        result.host = "aprs.example.org";
        result.port = 14580;
        result.answer = igate::aprsis::LoginAnswer::Verified;
        result.countedMs = 60000;
        result.maxPackets = 20;
        result.ending = igate::aprsis::Ending::Counted;
        result.packets = packets;
        QString rate;
        for (const igate::Message &fact : igate::aprsis::ResultFacts(result)) {
            const QString worded = igate::Translate(fact);
            if (worded.startsWith(QStringLiteral("O filtro traz")))
                rate = worded;
        }
        return rate;
    };
    QTest::newRow("one packet a minute") << packetRate(1)
                                         << "O filtro traz cerca de 1 pacote por minuto; o iGate "
                                            "envia no máximo 20 por minuto para RF.";
    QTest::newRow("84 packets a minute") << packetRate(84)
                                         << "O filtro traz cerca de 84 pacotes por minuto; o "
                                            "iGate envia no máximo 20 por minuto para RF.";
    QTest::newRow("untranslated, one")
        << igate::Translate(igate::MakeCountedMessage("Hints", "%n things", "%n thing", 1))
        << "1 thing";
    QTest::newRow("untranslated, many")
        << igate::Translate(igate::MakeCountedMessage("Hints", "%n things", "%n thing", 7))
        << "7 things";
}

void PortugueseTest::countedTextsTakeThePluralForm()
{
    QFETCH(QString, worded);
    QFETCH(QString, expected);
    QCOMPARE(worded, expected);
}

// What the window and the command line show when the port is not there.
void PortugueseTest::missingPortIsDiagnosedInPortuguese()
{
    igate::SerialLine line;
    line.setDevice("/nonexistent/igate-port");
    QVERIFY(!line.open());
    QStringList lines;
    for (const igate::Message &message : line.openFailure())
        lines << igate::Translate(message);
    const QString detail = lines.join(QLatin1Char('\n'));
    QVERIFY2(detail.startsWith(QStringLiteral("Não há porta serial /nonexistent/igate-port.")),
             qUtf8Printable(detail));
}

namespace {

// A port held by two programs, one of them ModemManager.
struct HeldPort final : igate::PortSystem
{
    int probeOpen(const std::string &) const override { return EBUSY; }
    bool isTerminal(const std::string &) const override { return true; }
    std::optional<igate::FileFacts> fileFacts(const std::string &) const override
    {
        return igate::FileFacts{0, 20, 020660};
    }
    std::string groupName(unsigned) const override { return "dialout"; }
    bool userListedInGroup(unsigned) const override { return true; }
    bool processHasGroup(unsigned) const override { return true; }
    std::vector<igate::PortHolder> holders(const std::string &) const override
    {
        return {{812, "ModemManager"}, {4242, ""}};
    }
    std::vector<igate::Message> portsFound() const override { return {}; }
    std::string errorText(int) const override { return "busy"; }
};

} // namespace

// A lock file whose program has ended, and a terminal of the computer
// itself, in Portuguese.
void PortugueseTest::staleLockAndOwnTerminalInPortuguese()
{
    struct Locked final : igate::PortSystem
    {
        int probeOpen(const std::string &) const override { return 0; }
        bool isTerminal(const std::string &) const override { return true; }
        std::optional<igate::FileFacts> fileFacts(const std::string &path) const override
        {
            if (path == "/dev/ptmx")
                return igate::FileFacts{0, 5, 020666, 5, 2};
            return igate::FileFacts{0, 20, 020660, 188, 0};
        }
        std::string groupName(unsigned) const override { return "dialout"; }
        bool userListedInGroup(unsigned) const override { return true; }
        bool processHasGroup(unsigned) const override { return true; }
        std::vector<igate::PortHolder> holders(const std::string &) const override { return {}; }
        std::vector<igate::StaleLock> staleLocks(const std::string &) const override
        {
            return {{"/run/lock/LCK..ttyUSB0", 4242, "bob", false}};
        }
        std::vector<igate::Message> portsFound() const override { return {}; }
        std::string errorText(int) const override { return ""; }
    };
    const auto lines = [](const igate::Diagnosis &diagnosis) {
        QStringList worded;
        for (const igate::Message &line : diagnosis.lines)
            worded << igate::Translate(line);
        return worded;
    };
    QCOMPARE(lines(igate::DiagnoseOpenFailure({"/dev/ttyUSB0", std::string("/dev/ttyUSB0"), ""},
                                              Locked())),
             (QStringList{"/dev/ttyUSB0 está travada pelo arquivo de trava /run/lock/LCK..ttyUSB0, "
                          "mas o programa que o criou (pid 4242) não está mais em execução.",
                          "Ele pertence ao usuário \"bob\", então só esse usuário ou o "
                          "administrador pode removê-lo:",
                          "    sudo rm /run/lock/LCK..ttyUSB0"}));
    const QStringList ptmx
        = lines(igate::DiagnoseOpenFailure({"/dev/ptmx", std::string("/dev/ptmx"), ""}, Locked()));
    QVERIFY(!ptmx.isEmpty());
    QVERIFY2(ptmx.front().startsWith("/dev/ptmx não é um adaptador serial"),
             qUtf8Printable(ptmx.front()));
}

// The ports listed under a port that is not there stay messages until the
// window words them: a likely iGate is marked in Portuguese.
void PortugueseTest::portsFoundAreListedInPortuguese()
{
    struct Missing final : igate::PortSystem
    {
        int probeOpen(const std::string &) const override { return ENOENT; }
        bool isTerminal(const std::string &) const override { return false; }
        std::optional<igate::FileFacts> fileFacts(const std::string &) const override
        {
            return std::nullopt;
        }
        std::string groupName(unsigned) const override { return "dialout"; }
        bool userListedInGroup(unsigned) const override { return true; }
        bool processHasGroup(unsigned) const override { return true; }
        std::vector<igate::PortHolder> holders(const std::string &) const override { return {}; }
        std::vector<igate::Message> portsFound() const override
        {
            igate::FoundPort likely;
            likely.path = "/dev/ttyUSB0";
            likely.likelyIgate = true;
            igate::FoundPort other;
            other.path = "/dev/ttyS0";
            return {igate::PortDisplayMessage(likely), igate::PortDisplayMessage(other)};
        }
        std::string errorText(int) const override { return ""; }
    };
    QStringList worded;
    for (const igate::Message &line :
         igate::DiagnoseOpenFailure({"/dev/ttyUSB9", std::string("/dev/ttyUSB9"), ""}, Missing())
             .lines)
        worded << igate::Translate(line);
    QVERIFY2(worded.contains("    /dev/ttyUSB0 — provável iGate"),
             qUtf8Printable(worded.join('\n')));
    QVERIFY2(worded.contains("    /dev/ttyS0"), qUtf8Printable(worded.join('\n')));
}

// The holders are messages inside a message: each is worded in Portuguese.
void PortugueseTest::portHoldersAreListedInPortuguese()
{
    const igate::Diagnosis diagnosis = igate::DiagnoseOpenFailure(
        {"COM1", std::string("/dev/ttyS0"), "Device or resource busy"}, HeldPort());
    QVERIFY(!diagnosis.lines.empty());
    QCOMPARE(igate::Translate(diagnosis.lines.front()),
             QStringLiteral("COM1 (/dev/ttyS0 neste sistema) está em uso por ModemManager "
                            "(pid 812), um programa (pid 4242)."));
}

void PortugueseTest::captionsAndDeviceMessagesStay()
{
    TForm1 form;
    QStringList messages;
    form.setMessagePresenter([&](const QString &message) { messages << message; });
    QCOMPARE(form.fieldCaption(igate::WifiSsid)->text(), QStringLiteral("Wifi SSID:"));
    QCOMPARE(form.fieldCaption(igate::MaxPacketsPerMinute)->text(),
             QStringLiteral("Max Packets TX on Minute:"));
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
