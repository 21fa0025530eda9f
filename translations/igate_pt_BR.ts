<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 given twice</source>
        <translation>%1 foi dado duas vezes</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 precisa de um valor</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>opção desconhecida %1</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 não aceita valor</translation>
    </message>
    <message>
        <source>set: &quot;%1&quot; is not KEY=VALUE</source>
        <translation>set: &quot;%1&quot; não está na forma CHAVE=VALOR</translation>
    </message>
    <message>
        <source>set: unknown key &quot;%1&quot; (the keys are %2)</source>
        <translation>set: chave desconhecida &quot;%1&quot; (as chaves são %2)</translation>
    </message>
    <message>
        <source>set: %1 given twice</source>
        <translation>set: %1 foi dado duas vezes</translation>
    </message>
    <message>
        <source>set: %1: %2</source>
        <translation>set: %1: %2</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>comando desconhecido &quot;%1&quot;</translation>
    </message>
    <message>
        <source>-o is only for read</source>
        <translation>-o serve apenas para read</translation>
    </message>
    <message>
        <source>%1 needs --port PORT</source>
        <translation>%1 precisa de --port PORTA</translation>
    </message>
    <message>
        <source>%1 takes no --port</source>
        <translation>%1 não aceita --port</translation>
    </message>
    <message>
        <source>%1 needs %2</source>
        <translation>%1 precisa de %2</translation>
    </message>
    <message>
        <source>%1: unexpected argument &quot;%2&quot;</source>
        <translation>%1: argumento inesperado &quot;%2&quot;</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>nenhum comando foi dado</translation>
    </message>
</context>
<context>
    <name>FieldEdit</name>
    <message>
        <source>Hide the password</source>
        <translation>Ocultar a senha</translation>
    </message>
    <message>
        <source>Show the password</source>
        <translation>Mostrar a senha</translation>
    </message>
</context>
<context>
    <name>FieldHints</name>
    <message>
        <source>This box holds bytes that are not UTF-8 text; they are kept exactly as they are unless you edit the box.</source>
        <translation>Este campo contém bytes que não são texto UTF-8; eles são mantidos exatamente como estão, a menos que você edite o campo.</translation>
    </message>
    <message>
        <source>Use the passcode for the login (it is not a callsign)</source>
        <translation>Usar o passcode do login (ele não é um indicativo)</translation>
    </message>
    <message>
        <source>Use the passcode for %1: %2</source>
        <translation>Usar o passcode de %1: %2</translation>
    </message>
</context>
<context>
    <name>PortField</name>
    <message>
        <source>The serial port of the iGate. Press Down, or click the empty box, to choose from the ports found; or type any name.</source>
        <translation>A porta serial do iGate. Pressione Seta para baixo, ou clique no campo vazio, para escolher entre as portas encontradas; ou digite qualquer nome.</translation>
    </message>
    <message>
        <source>No serial ports found</source>
        <translation>Nenhuma porta serial encontrada</translation>
    </message>
</context>
<context>
    <name>SettingsFileActions</name>
    <message>
        <source>Save Settings to File...</source>
        <translation>Salvar configurações em arquivo...</translation>
    </message>
    <message>
        <source>Load Settings from File...</source>
        <translation>Carregar configurações de arquivo...</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>Salvar configurações</translation>
    </message>
    <message>
        <source>Load Settings</source>
        <translation>Carregar configurações</translation>
    </message>
    <message>
        <source>iGate settings (*.json);;All files (*)</source>
        <translation>Configurações do iGate (*.json);;Todos os arquivos (*)</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>igate-config: there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
The command line works without one: see igate-config --help, igate-config ports, igate-config read --port PORT.
</source>
        <translation>igate-config: não há tela para mostrar a janela (nem DISPLAY nem WAYLAND_DISPLAY está definido).
A linha de comando funciona sem ela: veja igate-config --help, igate-config ports, igate-config read --port PORTA.
</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Increase %1</source>
        <translation>Aumentar %1</translation>
    </message>
    <message>
        <source>Decrease %1</source>
        <translation>Diminuir %1</translation>
    </message>
</context>
</TS>
