<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AprsIs</name>
    <message>
        <source>%1 is empty: there is no server to try.</source>
        <translation>%1 está vazio: não há servidor para testar.</translation>
    </message>
    <message>
        <source>%1 is not a host name: it holds a blank or a control character.</source>
        <translation>%1 não é um nome de host: contém um espaço ou um caractere de controle.</translation>
    </message>
    <message>
        <source>%1 is not a port number from 1 to 65535.</source>
        <translation>%1 não é um número de porta de 1 a 65535.</translation>
    </message>
    <message>
        <source>%1 does not start with a callsign, so no test login can be made from it: %2</source>
        <translation>%1 não começa com um indicativo, então não dá para montar um login de teste com ele: %2</translation>
    </message>
    <message>
        <source>%1 is empty.</source>
        <translation>%1 está vazio.</translation>
    </message>
    <message>
        <source>%1 holds a blank or a control character: the login line would not be the one the iGate sends.</source>
        <translation>%1 contém um espaço ou um caractere de controle: a linha de login não seria a que o iGate envia.</translation>
    </message>
    <message>
        <source>%1 holds a line end, which would end the login line early.</source>
        <translation>%1 contém uma quebra de linha, que terminaria a linha de login antes da hora.</translation>
    </message>
    <message>
        <source>Packets are counted for 1 to %1 seconds, not %2.</source>
        <translation>Os pacotes são contados por 1 a %1 segundos, não %2.</translation>
    </message>
    <message>
        <source>Answered: %1, connected in %2 ms.</source>
        <translation>Respondeu: %1, conectado em %2 ms.</translation>
    </message>
    <message>
        <source>Tried %1: connection refused.</source>
        <translation>Tentado %1: conexão recusada.</translation>
    </message>
    <message>
        <source>Tried %1: no answer in %2 ms.</source>
        <translation>Tentado %1: sem resposta em %2 ms.</translation>
    </message>
    <message>
        <source>Tried %1: network unreachable from here.</source>
        <translation>Tentado %1: rede inalcançável daqui.</translation>
    </message>
    <message>
        <source>Tried %1: %2</source>
        <translation>Tentado %1: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 has %n addresses: %2.</source>
        <translation>
            <numerusform>%1 tem %n endereço: %2.</numerusform>
            <numerusform>%1 tem %n endereços: %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n addresses were not tried: the time was up.</source>
        <translation>
            <numerusform>%n endereço não foi tentado: o tempo acabou.</numerusform>
            <numerusform>%n endereços não foram tentados: o tempo acabou.</numerusform>
        </translation>
    </message>
    <message>
        <source>Server software: %1 %2.</source>
        <translation>Software do servidor: %1 %2.</translation>
    </message>
    <message>
        <source>The server sent no banner naming its software.</source>
        <translation>O servidor não enviou a linha de apresentação com o nome do seu software.</translation>
    </message>
    <message>
        <source>Logged in as %1, not as the iGate&apos;s %2, so that the running iGate stays connected; the passcode belongs to the callsign %3 and is checked the same way.</source>
        <translation>Login feito como %1, não como %2 do iGate, para que o iGate em funcionamento continue conectado; a senha (passcode) pertence ao indicativo %3 e é conferida do mesmo jeito.</translation>
    </message>
    <message>
        <source>verified (server %1): the passcode belongs to %2, and the server takes what the iGate sends.</source>
        <translation>verified (servidor %1): a senha (passcode) pertence a %2, e o servidor aceita o que o iGate envia.</translation>
    </message>
    <message>
        <source>unverified (server %1): the passcode does not belong to %2, so the server takes nothing the iGate gates. &quot;igate-config passcode %2&quot; gives the right one.</source>
        <translation>unverified (servidor %1): a senha (passcode) não pertence a %2, então o servidor não aceita nada do que o iGate encaminha. &quot;igate-config passcode %2&quot; dá a senha certa.</translation>
    </message>
    <message>
        <source>The server said: %1</source>
        <translation>O servidor disse: %1</translation>
    </message>
    <message>
        <source>Packets counted: %1 in %2 s.</source>
        <translation>Pacotes contados: %1 em %2 s.</translation>
    </message>
    <message numerus="yes">
        <source>The filter brings about %n packets a minute.</source>
        <translation>
            <numerusform>O filtro traz cerca de %n pacote por minuto.</numerusform>
            <numerusform>O filtro traz cerca de %n pacotes por minuto.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The filter brings about %n packets a minute; with Max Packets %1 the iGate sends none of them to RF.</source>
        <translation>
            <numerusform>O filtro traz cerca de %n pacote por minuto; com Max Packets %1 o iGate não envia nenhum deles para RF.</numerusform>
            <numerusform>O filtro traz cerca de %n pacotes por minuto; com Max Packets %1 o iGate não envia nenhum deles para RF.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The filter brings about %n packets a minute; the iGate sends at most %1 a minute to RF.</source>
        <translation>
            <numerusform>O filtro traz cerca de %n pacote por minuto; o iGate envia no máximo %1 por minuto para RF.</numerusform>
            <numerusform>O filtro traz cerca de %n pacotes por minuto; o iGate envia no máximo %1 por minuto para RF.</numerusform>
        </translation>
    </message>
    <message>
        <source>The filter is empty: the server sends the iGate nothing but messages addressed to it.</source>
        <translation>O filtro está vazio: o servidor só envia ao iGate as mensagens endereçadas a ele.</translation>
    </message>
    <message numerus="yes">
        <source>%n lines from the server were longer than 512 bytes and were cut.</source>
        <translation>
            <numerusform>%n linha do servidor tinha mais de 512 bytes e foi cortada.</numerusform>
            <numerusform>%n linhas do servidor tinham mais de 512 bytes e foram cortadas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lines from the server were neither comments nor packets.</source>
        <translation>
            <numerusform>%n linha do servidor não era nem comentário nem pacote.</numerusform>
            <numerusform>%n linhas do servidor não eram nem comentários nem pacotes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lines from the server held bytes that are not UTF-8 text.</source>
        <translation>
            <numerusform>%n linha do servidor continha bytes que não são texto UTF-8.</numerusform>
            <numerusform>%n linhas do servidor continham bytes que não são texto UTF-8.</numerusform>
        </translation>
    </message>
    <message>
        <source>APRS-IS server %1, port %2.</source>
        <translation>Servidor APRS-IS %1, porta %2.</translation>
    </message>
    <message>
        <source>Stopped before the end: these are the facts learned so far.</source>
        <translation>Interrompido antes do fim: estes são os fatos apurados até aqui.</translation>
    </message>
    <message>
        <source>The server name %1 does not resolve to an address.</source>
        <translation>O nome do servidor %1 não resolve para nenhum endereço.</translation>
    </message>
    <message>
        <source>The server name %1 does not resolve to an address: %2</source>
        <translation>O nome do servidor %1 não resolve para nenhum endereço: %2</translation>
    </message>
    <message>
        <source>The name service did not answer for %1 within %2 s.</source>
        <translation>O serviço de nomes não respondeu por %1 em %2 s.</translation>
    </message>
    <message>
        <source>No connection to %1 port %2: every address refused or failed. Is the port right?</source>
        <translation>Sem conexão com %1 porta %2: todos os endereços recusaram ou falharam. A porta está certa?</translation>
    </message>
    <message>
        <source>No connection to %1 port %2 within %3 s.</source>
        <translation>Sem conexão com %1 porta %2 em %3 s.</translation>
    </message>
    <message>
        <source>The server did not answer the login within %1 s. It said: %2</source>
        <translation>O servidor não respondeu ao login em %1 s. Ele disse: %2</translation>
    </message>
    <message>
        <source>The server did not answer the login within %1 s.</source>
        <translation>O servidor não respondeu ao login em %1 s.</translation>
    </message>
    <message>
        <source>The server closed the connection while packets were counted.</source>
        <translation>O servidor fechou a conexão enquanto os pacotes eram contados.</translation>
    </message>
    <message>
        <source>The server closed the connection before the login.</source>
        <translation>O servidor fechou a conexão antes do login.</translation>
    </message>
    <message>
        <source>The server closed the connection after the login, without answering it. It said: %1</source>
        <translation>O servidor fechou a conexão depois do login, sem respondê-lo. Ele disse: %1</translation>
    </message>
    <message>
        <source>The server closed the connection after the login, without answering it.</source>
        <translation>O servidor fechou a conexão depois do login, sem respondê-lo.</translation>
    </message>
    <message>
        <source>The test failed: %1</source>
        <translation>O teste falhou: %1</translation>
    </message>
    <message>
        <source>Looking up %1…</source>
        <translation>Procurando %1…</translation>
    </message>
    <message>
        <source>Connecting to %1 port %2 (address %3 of %4)…</source>
        <translation>Conectando a %1 porta %2 (endereço %3 de %4)…</translation>
    </message>
    <message>
        <source>Connected; waiting for the server&apos;s banner…</source>
        <translation>Conectado; aguardando a apresentação do servidor…</translation>
    </message>
    <message>
        <source>Logging in as %1…</source>
        <translation>Fazendo login como %1…</translation>
    </message>
    <message>
        <source>Counting packets: %1 s of %2, %3 so far…</source>
        <translation>Contando pacotes: %1 s de %2, %3 até agora…</translation>
    </message>
    <message>
        <source>A browser cannot test the APRS-IS login: a web page may not open a connection to an APRS-IS server. Save the settings to a file and run this on a computer on the iGate&apos;s network: %1</source>
        <translation>Um navegador não consegue testar o login APRS-IS: uma página web não pode abrir uma conexão com um servidor APRS-IS. Salve as configurações num arquivo e execute isto num computador da rede do iGate: %1</translation>
    </message>
    <message>
        <source>The test cannot run: the program&apos;s network part did not load (%1). Reinstalling igate-config may mend this.</source>
        <translation>O teste não pode ser feito: a parte de rede do programa não carregou (%1). Reinstalar o igate-config pode resolver isso.</translation>
    </message>
</context>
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
    <message>
        <source>unexpected arguments</source>
        <translation>argumentos inesperados</translation>
    </message>
    <message>
        <source>device settings as JSON, to stdout or FILE</source>
        <translation>configurações do dispositivo em JSON, para a saída padrão ou FILE</translation>
    </message>
    <message>
        <source>send the settings in FILE (- for stdin)</source>
        <translation>envia as configurações de FILE (- para a entrada padrão)</translation>
    </message>
    <message>
        <source>read, change those keys, write, read back and compare</source>
        <translation>lê, altera essas chaves, grava, lê de volta e compara</translation>
    </message>
    <message>
        <source>the serial ports found, likely iGates marked</source>
        <translation>as portas seriais encontradas, com as prováveis iGates marcadas</translation>
    </message>
    <message>
        <source>APRS hints on a settings file (exit 1 if any)</source>
        <translation>dicas APRS sobre um arquivo de configurações (saída 1 se houver alguma)</translation>
    </message>
    <message>
        <source>the APRS-IS passcode of a callsign</source>
        <translation>a senha (passcode) APRS-IS de um indicativo</translation>
    </message>
    <message>
        <source>set: %1: holds bytes that are not UTF-8 text</source>
        <translation>set: %1: contém bytes que não são texto UTF-8</translation>
    </message>
    <message>
        <source>--no-verify is only for write and set</source>
        <translation>--no-verify é só para write e set</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Uso:</translation>
    </message>
    <message>
        <source>  igate-config                                   the window</source>
        <translation>  igate-config                                   a janela</translation>
    </message>
    <message>
        <source>  igate-config --port PORT                       the window, Serial: set to PORT</source>
        <translation>  igate-config --port PORT                       a janela, com Serial: em PORT</translation>
    </message>
    <message>
        <source>igate-config: settings of an ESP32 APRS iGate over its serial port (9600 8N1).

</source>
        <translation>igate-config: configurações de uma iGate APRS ESP32 pela porta serial
(9600 8N1).

</translation>
    </message>
    <message>
        <source>
Keys of settings files and of set: %1.
</source>
        <translation>
Chaves dos arquivos de configurações e de set: %1.
</translation>
    </message>
    <message>
        <source>
Examples:
  igate-config --port /dev/ttyUSB0
</source>
        <translation>
Exemplos:
  igate-config --port /dev/ttyUSB0
</translation>
    </message>
    <message>
        <source>
A write is done once the device, read back, holds what was sent:
the login in capitals, blanks at the ends dropped.

Exit status: 0 done; 1 the device or port failed (or did not give
back what was written, or check found hints); 2 bad usage or a bad
file.
</source>
        <translation>
Uma gravação termina quando o dispositivo, lido de volta, contém o que foi
enviado: o login em maiúsculas, sem espaços nas pontas.

Status de saída: 0 feito; 1 o dispositivo ou a porta falhou (ou não devolveu
o que foi gravado, ou check encontrou dicas); 2 uso incorreto ou arquivo
inválido.
</translation>
    </message>
    <message>
        <source>warning: %1 given as an argument, which every user of this computer can see; use %1=- to type it or pipe it in</source>
        <translation>aviso: %1 foi dado como argumento, que qualquer usuário deste computador pode ver; use %1=- para digitá-lo ou enviá-lo por um pipe</translation>
    </message>
    <message>
        <source>note: the device stores %1 differently from the value given</source>
        <translation>nota: o dispositivo guarda %1 de forma diferente do valor dado</translation>
    </message>
    <message>
        <source>note: the device stores %1 as %2</source>
        <translation>nota: o dispositivo guarda %1 como %2</translation>
    </message>
    <message>
        <source>cannot write to standard output: it is closed</source>
        <translation>não é possível escrever na saída padrão: ela está fechada</translation>
    </message>
    <message>
        <source>%1: not a regular file; settings are only saved to files</source>
        <translation>%1: não é um arquivo comum; as configurações só são salvas em arquivos</translation>
    </message>
    <message>
        <source>%1: cannot be written: %2</source>
        <translation>%1: não pode ser gravado: %2</translation>
    </message>
    <message>
        <source>set: %1</source>
        <translation>set: %1</translation>
    </message>
    <message>
        <source>Run &quot;igate-config --help&quot; for the options and examples.</source>
        <translation>Execute &quot;igate-config --help&quot; para ver as opções e exemplos.</translation>
    </message>
    <message>
        <source>unexpected failure</source>
        <translation>falha inesperada</translation>
    </message>
    <message>
        <source>%1 is not available yet</source>
        <translation>%1 ainda não está disponível</translation>
    </message>
    <message>
        <source>Settings written and read back.</source>
        <translation>Configurações gravadas e lidas de volta.</translation>
    </message>
    <message>
        <source>no hints</source>
        <translation>nenhuma dica</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a callsign: %2</source>
        <translation>&quot;%1&quot; não é um indicativo: %2</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>não é possível escrever na saída padrão: %1</translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation>não é possível ler a entrada padrão: %1</translation>
    </message>
    <message>
        <source>no value typed for %1</source>
        <translation>nenhum valor digitado para %1</translation>
    </message>
    <message>
        <source>KEY=- takes that value from standard input, one line each in the order given; on a
terminal it is typed without echo. Give secrets this way: the arguments of a
program are visible to every user of the computer.
  igate-config set --port /dev/ttyUSB0 wifi_password=-
  igate-config set --port /dev/ttyUSB0 aprs_passcode=- &lt; passcode.txt
</source>
        <translation>KEY=- toma esse valor da entrada padrão, uma linha para cada, na ordem dada; num
terminal ele é digitado sem eco. Dê as senhas desta forma: os argumentos de um
programa ficam visíveis para todo usuário do computador.
  igate-config set --port /dev/ttyUSB0 wifi_password=-
  igate-config set --port /dev/ttyUSB0 aprs_passcode=- &lt; passcode.txt
</translation>
    </message>
    <message>
        <source>unknown option %1; did you mean %2?</source>
        <translation>opção desconhecida %1; você quis dizer %2?</translation>
    </message>
    <message>
        <source>set: unknown key &quot;%1&quot;; did you mean %2?</source>
        <translation>set: chave desconhecida &quot;%1&quot;; você quis dizer %2?</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; did you mean %2?</source>
        <translation>comando desconhecido &quot;%1&quot;; você quis dizer %2?</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>memória esgotada</translation>
    </message>
    <message numerus="yes">
        <source>standard input ended after %1 of the %n lines needed, one for each KEY=- value</source>
        <translation>
            <numerusform>a entrada padrão terminou antes da linha necessária para o valor KEY=-</numerusform>
            <numerusform>a entrada padrão terminou após %1 das %n linhas necessárias, uma para cada valor KEY=-</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>standard input must hold %n lines, one for each KEY=- value, but it holds %1</source>
        <translation>
            <numerusform>a entrada padrão deve conter %n linha, para o único valor KEY=-, mas contém %1</numerusform>
            <numerusform>a entrada padrão deve conter %n linhas, uma para cada valor KEY=-, mas contém %1</numerusform>
        </translation>
    </message>
    <message>
        <source>try the APRS-IS login from here (exit 0: verified)</source>
        <translation>testa o login APRS-IS daqui (saída 0: verified)</translation>
    </message>
    <message>
        <source>%1 takes a whole number of seconds from 1 to %2</source>
        <translation>%1 recebe um número inteiro de segundos de 1 a %2</translation>
    </message>
    <message>
        <source>--seconds is only for aprs-test</source>
        <translation>--seconds é só para aprs-test</translation>
    </message>
    <message>
        <source>--trace is only for read, write, set, aprs-test and the window: %1 does not use the serial line</source>
        <translation>--trace serve apenas para read, write, set, aprs-test e a janela: %1 não usa a linha serial</translation>
    </message>
    <message>
        <source>aprs-test takes a settings FILE or --port PORT, one of them</source>
        <translation>aprs-test recebe um FILE de configurações ou --port PORT, um dos dois</translation>
    </message>
    <message>
        <source>  --trace FILE (read, write, set, aprs-test, the window), --trace-secrets, --no-verify (write, set), --help, --version</source>
        <translation>  --trace FILE (read, write, set, aprs-test, a janela), --trace-secrets, --no-verify (write, set), --help, --version</translation>
    </message>
    <message>
        <source>aprs-test logs in as the iGate&apos;s callsign with SSID -15 (-14 when the iGate is -15),
so the running iGate stays connected, and exits 0 only when the server answers
&quot;verified&quot;; 1 for unverified, a name that does not resolve, no connection, no
answer or a server that closes. Ctrl+C ends it with what was learned so far.
</source>
        <translation>aprs-test faz login com o indicativo do iGate e SSID -15 (-14 quando o iGate é -15),
para que o iGate em funcionamento continue conectado, e sai com 0 só quando o
servidor responde &quot;verified&quot;; 1 para unverified, um nome que não resolve, sem
conexão, sem resposta ou um servidor que fecha. Ctrl+C o encerra com o que foi
apurado até ali.
</translation>
    </message>
    <message>
        <source>Run &quot;igate-config read --port %1&quot; to see what the device holds.</source>
        <translation>Execute &quot;igate-config read --port %1&quot; para ver o que o dispositivo guarda.</translation>
    </message>
    <message>
        <source>print what the device says, until Ctrl+C</source>
        <translation>mostra o que o dispositivo diz, até Ctrl+C</translation>
    </message>
    <message>
        <source>%1 is only for monitor</source>
        <translation>%1 é só para monitor</translation>
    </message>
    <message>
        <source>-o is only for read and monitor</source>
        <translation>-o é só para read e monitor</translation>
    </message>
    <message>
        <source>monitor takes no --trace: what it prints is the line&apos;s traffic</source>
        <translation>monitor não aceita --trace: o que ele mostra já é o tráfego da linha</translation>
    </message>
    <message>
        <source>monitor prints to standard output already: -o takes a file</source>
        <translation>monitor já escreve na saída padrão: -o recebe um arquivo</translation>
    </message>
    <message>
        <source>
Options:
  --port PORT      the serial port (/dev/ttyUSB0, COM3 ...)
  -o, --output FILE  read: write the settings to FILE (mode 0600) instead of
                   stdout; monitor: write the lines to FILE (mode 0600) as well
  --trace FILE     read, write, set, aprs-test and the window: record the serial
                   line in FILE: open, DTR/RTS, bytes sent and received, close,
                   with milliseconds since start (aprs-test: also its talk with
                   the server); the Wi-Fi password and the passcode are masked
                   with * (ports, check and passcode take no --trace)
  --trace-secrets  keep the Wi-Fi password and the passcode in the trace
  --no-verify      write, set: send the settings without reading them back
                   (for a device that never answers); the exit status then
                   says only that they were sent
  --seconds N      aprs-test: count the filter&apos;s packets for N seconds (default
                   30, at most 3600)
  --reset          monitor: restart the device first (the line pulse a read
                   begins with; nothing is sent)
  --timestamps     monitor: each line with the date and time it began
  --settings FILE  monitor: hide the Wi-Fi password and the passcode of this
                   settings file wherever the device prints them
  --help           this text
  --version        the program&apos;s version
</source>
        <translation>
Opções:
  --port PORT      a porta serial (/dev/ttyUSB0, COM3 ...)
  -o, --output FILE  read: grava as configurações em FILE (modo 0600) em vez da
                   saída padrão; monitor: grava também as linhas em FILE
                   (modo 0600)
  --trace FILE     read, write, set, aprs-test e a janela: registra a linha
                   serial em FILE: abertura, DTR/RTS, bytes enviados e recebidos,
                   fechamento, com os milissegundos desde o início (aprs-test:
                   também a conversa com o servidor); a senha do Wi-Fi e a senha
                   (passcode) são mascaradas com * (ports, check e passcode não
                   aceitam --trace)
  --trace-secrets  mantém a senha do Wi-Fi e a senha (passcode) no rastro
  --no-verify      write, set: envia as configurações sem lê-las de volta
                   (para um dispositivo que nunca responde); o status de saída
                   então diz só que elas foram enviadas
  --seconds N      aprs-test: conta os pacotes do filtro por N segundos (padrão
                   30, no máximo 3600)
  --reset          monitor: reinicia o dispositivo antes (o pulso de linha com
                   que uma leitura começa; nada é enviado)
  --timestamps     monitor: cada linha com a data e a hora em que começou
  --settings FILE  monitor: oculta a senha do Wi-Fi e a senha (passcode) deste
                   arquivo de configurações onde quer que o dispositivo as mostre
  --help           este texto
  --version        a versão do programa
</translation>
    </message>
    <message>
        <source>monitor prints each line the device sends as it ends, bytes that are not text
as \xNN, until Ctrl+C (exit 0), or until the device is lost or the port cannot
be opened (exit 1). Apart from --reset it leaves DTR and RTS as they are.
</source>
        <translation>monitor mostra cada linha que o dispositivo envia assim que ela termina, bytes
que não são texto como \xNN, até Ctrl+C (saída 0), ou até o dispositivo se
perder ou a porta não abrir (saída 1). Fora --reset, deixa DTR e RTS como estão.
</translation>
    </message>
    <message>
        <source>%1: not a regular file; the log is only saved to files</source>
        <translation>%1: não é um arquivo comum; o registro só é salvo em arquivos</translation>
    </message>
    <message>
        <source>note: the port has no DTR and RTS lines (a pseudo-terminal?); the device was not restarted</source>
        <translation>nota: a porta não tem as linhas DTR e RTS (um pseudoterminal?); o dispositivo não foi reiniciado</translation>
    </message>
    <message>
        <source>resetting the device</source>
        <translation>reiniciando o dispositivo</translation>
    </message>
    <message>
        <source>writing</source>
        <translation>gravando</translation>
    </message>
    <message>
        <source>reading the settings back</source>
        <translation>lendo as configurações de volta</translation>
    </message>
    <message>
        <source>waiting for the device: request %1 of %2</source>
        <translation>aguardando o dispositivo: pedido %1 de %2</translation>
    </message>
    <message>
        <source>receiving the settings</source>
        <translation>recebendo as configurações</translation>
    </message>
    <message>
        <source>also %1</source>
        <translation>também %1</translation>
    </message>
    <message>
        <source>hint: </source>
        <translation>dica: </translation>
    </message>
    <message>
        <source>No serial ports found. Is the iGate plugged in? A USB cable that only charges shows no port.</source>
        <translation>Nenhuma porta serial encontrada. A iGate está conectada? Um cabo USB que só carrega não mostra porta.</translation>
    </message>
</context>
<context>
    <name>Exchange</name>
    <message>
        <source>Nothing at all came from the device: check the cable and the port name, and that the board is powered.</source>
        <translation>Nada chegou do dispositivo: verifique o cabo e o nome da porta, e se a placa está ligada.</translation>
    </message>
    <message>
        <source>Bytes came but no settings reply, none of them printable: a different device, or a speed other than 9600 baud?</source>
        <translation>Chegaram bytes, mas nenhuma resposta de configurações, e nenhum deles legível: outro dispositivo, ou uma velocidade diferente de 9600 baud?</translation>
    </message>
    <message>
        <source>Bytes came but no settings reply: a different device, or a speed other than 9600 baud? It sent: &quot;%1&quot;</source>
        <translation>Chegaram bytes, mas nenhuma resposta de configurações: outro dispositivo, ou uma velocidade diferente de 9600 baud? Ele enviou: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>A settings reply started but never ended.</source>
        <translation>Uma resposta de configurações começou, mas nunca terminou.</translation>
    </message>
    <message>
        <source>The reply held no settings record.</source>
        <translation>A resposta não continha registro de configurações.</translation>
    </message>
    <message>
        <source>The reply did not hold a valid settings record: its packet count &quot;%1&quot; is not a number.</source>
        <translation>A resposta não continha um registro de configurações válido: a contagem de pacotes &quot;%1&quot; não é um número.</translation>
    </message>
    <message>
        <source>It did not answer when read back after the write.</source>
        <translation>Ele não respondeu na leitura de volta após a gravação.</translation>
    </message>
    <message>
        <source>Read back, these settings differ from what was sent: %1.</source>
        <translation>Lidas de volta, estas configurações diferem do que foi enviado: %1.</translation>
    </message>
    <message>
        <source>Settings sent, not read back to verify them.</source>
        <translation>Configurações enviadas, sem leitura de volta para verificá-las.</translation>
    </message>
    <message>
        <source>The device was disconnected.</source>
        <translation>O dispositivo foi desconectado.</translation>
    </message>
    <message>
        <source>The device did not confirm the settings.</source>
        <translation>O dispositivo não confirmou as configurações.</translation>
    </message>
    <message numerus="yes">
        <source>The reply did not hold a valid settings record: it broke off after %n bytes of %1.</source>
        <translation>
            <numerusform>A resposta não continha um registro de configurações válido: ela parou após %n byte de %1.</numerusform>
            <numerusform>A resposta não continha um registro de configurações válido: ela parou após %n bytes de %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The reply did not hold a valid settings record: %n bytes where the record has %1.</source>
        <translation>
            <numerusform>A resposta não continha um registro de configurações válido: %n byte, onde o registro tem %1.</numerusform>
            <numerusform>A resposta não continha um registro de configurações válido: %n bytes, onde o registro tem %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Unexpected failure inside the program: the exchange was stopped.</source>
        <translation>Falha inesperada dentro do programa: a troca foi interrompida.</translation>
    </message>
    <message>
        <source>Interrupted while the settings were being sent: the device may or may not have them.</source>
        <translation>Interrompido enquanto as configurações eram enviadas: o dispositivo pode ou não tê-las.</translation>
    </message>
    <message>
        <source>Interrupted: the settings were sent, but reading them back did not finish.</source>
        <translation>Interrompido: as configurações foram enviadas, mas a leitura de volta não terminou.</translation>
    </message>
    <message>
        <source>Interrupted: nothing was sent, the device is unchanged.</source>
        <translation>Interrompido: nada foi enviado, o dispositivo não mudou.</translation>
    </message>
    <message>
        <source>The port did not take the bytes to send within %1 seconds.</source>
        <translation>A porta não aceitou os bytes a enviar em %1 segundos.</translation>
    </message>
    <message>
        <source>The device monitor has %1 open: while it runs, the settings can be read and written on that port only.</source>
        <translation>O monitor do dispositivo está com %1 aberta: enquanto ele roda, as configurações só podem ser lidas e gravadas nessa porta.</translation>
    </message>
    <message>
        <source>An exchange with the device is using %1 now: the device monitor can watch that port only.</source>
        <translation>Uma troca com o dispositivo está usando %1 agora: o monitor do dispositivo só pode observar essa porta.</translation>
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
    <name>Hints</name>
    <message>
        <source>The login is empty: enter your callsign with the iGate&apos;s SSID, e.g. N0CALL-10.</source>
        <translation>O login está vazio: digite seu indicativo com o SSID da iGate, por exemplo N0CALL-10.</translation>
    </message>
    <message>
        <source>The login may only hold letters and digits before the SSID, not %1.</source>
        <translation>O login só pode ter letras e dígitos antes do SSID, não %1.</translation>
    </message>
    <message>
        <source>The callsign of the login must have 3 to 6 letters and digits, not %1.</source>
        <translation>O indicativo do login deve ter de 3 a 6 letras e dígitos, não %1.</translation>
    </message>
    <message>
        <source>The callsign of the login has no digit: %1 is not a callsign.</source>
        <translation>O indicativo do login não tem dígito: %1 não é um indicativo.</translation>
    </message>
    <message>
        <source>The login ends with &apos;-&apos; but has no SSID after it: it must be a number from 0 to 15.</source>
        <translation>O login termina com &apos;-&apos; mas não tem SSID depois: ele deve ser um número de 0 a 15.</translation>
    </message>
    <message>
        <source>The SSID -%1 of the login is wrong: it must be a number from 0 to 15.</source>
        <translation>O SSID -%1 do login está errado: ele deve ser um número de 0 a 15.</translation>
    </message>
    <message>
        <source>The SSID -%1 of the login has a leading zero: write -%2.</source>
        <translation>O SSID -%1 do login tem um zero à esquerda: escreva -%2.</translation>
    </message>
    <message>
        <source>The callsign is empty.</source>
        <translation>O indicativo está vazio.</translation>
    </message>
    <message>
        <source>A callsign may only hold letters and digits before the SSID, not %1.</source>
        <translation>Um indicativo só pode ter letras e dígitos antes do SSID, não %1.</translation>
    </message>
    <message>
        <source>A callsign must have 3 to 6 letters and digits before the SSID, not %1.</source>
        <translation>Um indicativo deve ter de 3 a 6 letras e dígitos antes do SSID, não %1.</translation>
    </message>
    <message>
        <source>The callsign %1 has no digit, so it is not a callsign.</source>
        <translation>O indicativo %1 não tem dígito, portanto não é um indicativo.</translation>
    </message>
    <message>
        <source>The callsign ends with &apos;-&apos; but has no SSID after it: it must be a number from 0 to 15.</source>
        <translation>O indicativo termina com &apos;-&apos; mas não tem SSID depois: ele deve ser um número de 0 a 15.</translation>
    </message>
    <message>
        <source>The SSID -%1 of the callsign is wrong: it must be a number from 0 to 15.</source>
        <translation>O SSID -%1 do indicativo está errado: ele deve ser um número de 0 a 15.</translation>
    </message>
    <message>
        <source>The SSID -%1 of the callsign has a leading zero: write -%2.</source>
        <translation>O SSID -%1 do indicativo tem um zero à esquerda: escreva -%2.</translation>
    </message>
    <message>
        <source>The passcode is empty: the server will treat the iGate as unverified and drop what it gates.</source>
        <translation>A senha (passcode) está vazia: o servidor tratará a iGate como não verificada e descartará o que ela encaminhar.</translation>
    </message>
    <message>
        <source>The passcode must be a number, digits only.</source>
        <translation>A senha (passcode) deve ser um número, só com dígitos.</translation>
    </message>
    <message>
        <source>The server name has an empty part between dots.</source>
        <translation>O nome do servidor tem uma parte vazia entre pontos.</translation>
    </message>
    <message>
        <source>A part of the server name is longer than 63 characters.</source>
        <translation>Uma parte do nome do servidor tem mais de 63 caracteres.</translation>
    </message>
    <message>
        <source>The part &quot;%1&quot; of the server name may not start or end with &apos;-&apos;.</source>
        <translation>A parte &quot;%1&quot; do nome do servidor não pode começar nem terminar com &apos;-&apos;.</translation>
    </message>
    <message>
        <source>The server looks like an IPv4 address but does not have 4 numbers.</source>
        <translation>O servidor parece um endereço IPv4, mas não tem 4 números.</translation>
    </message>
    <message>
        <source>The server address has %1, but each number must be 0 to 255.</source>
        <translation>O endereço do servidor tem %1, mas cada número deve ser de 0 a 255.</translation>
    </message>
    <message>
        <source>A passcode of -1 is receive-only: the server will not take the packets this iGate gates.</source>
        <translation>Uma senha (passcode) -1 é só de recepção: o servidor não aceitará os pacotes que esta iGate encaminhar.</translation>
    </message>
    <message>
        <source>The passcode does not belong to %1: its passcode is %2.</source>
        <translation>A senha (passcode) não pertence a %1: a senha dele é %2.</translation>
    </message>
    <message>
        <source>This passcode is receive-only: the server will not take the packets this iGate gates.</source>
        <translation>Esta senha (passcode) é só de recepção: o servidor não aceitará os pacotes que esta iGate encaminhar.</translation>
    </message>
    <message>
        <source>The passcode does not belong to %1: right-click the box or press the Menu key to use its passcode.</source>
        <translation>A senha (passcode) não pertence a %1: clique com o botão direito na caixa ou pressione a tecla Menu para usar a senha dele.</translation>
    </message>
    <message>
        <source>The server is empty: enter an APRS-IS server such as rotate.aprs2.net.</source>
        <translation>O servidor está vazio: digite um servidor APRS-IS, como rotate.aprs2.net.</translation>
    </message>
    <message>
        <source>Leave out &quot;%1&quot;: the server is a host name alone, such as rotate.aprs2.net.</source>
        <translation>Retire &quot;%1&quot;: o servidor é só um nome de host, como rotate.aprs2.net.</translation>
    </message>
    <message>
        <source>The server may not hold &apos;:&apos;: put the port in its own box.</source>
        <translation>O servidor não pode conter &apos;:&apos;: coloque a porta na caixa dela.</translation>
    </message>
    <message>
        <source>The server name may only hold letters, digits, dots and hyphens, not %1.</source>
        <translation>O nome do servidor só pode ter letras, dígitos, pontos e hífens, não %1.</translation>
    </message>
    <message>
        <source>The server name may not end with a dot.</source>
        <translation>O nome do servidor não pode terminar com um ponto.</translation>
    </message>
    <message>
        <source>The server port must be a number from 1 to 65535; an iGate normally uses 14580.</source>
        <translation>A porta do servidor deve ser um número de 1 a 65535; uma iGate normalmente usa 14580.</translation>
    </message>
    <message>
        <source>An iGate normally uses port 14580, where the server applies the filter; port %1 may not.</source>
        <translation>Uma iGate normalmente usa a porta 14580, onde o servidor aplica o filtro; a porta %1 talvez não.</translation>
    </message>
    <message>
        <source>A negative number of packets per minute means nothing to the iGate.</source>
        <translation>Um número negativo de pacotes por minuto não significa nada para a iGate.</translation>
    </message>
    <message>
        <source>Max packets must be a whole number of packets per minute.</source>
        <translation>O máximo de pacotes deve ser um número inteiro de pacotes por minuto.</translation>
    </message>
    <message>
        <source>The device keeps two digits of max packets: at most %1.</source>
        <translation>O dispositivo guarda dois dígitos do máximo de pacotes: no máximo %1.</translation>
    </message>
    <message>
        <source>With 0 packets per minute the iGate never transmits Internet traffic on RF.</source>
        <translation>Com 0 pacotes por minuto a iGate nunca transmite tráfego da Internet em RF.</translation>
    </message>
    <message>
        <source>Max packets is usually %1 to %2 (the window&apos;s arrows); %3 is kept as it is.</source>
        <translation>O máximo de pacotes costuma ser de %1 a %2 (as setas da janela); %3 é mantido como está.</translation>
    </message>
    <message>
        <source>This setting holds %1: the device keeps it, but the iGate hardly expects it.</source>
        <translation>Esta configuração contém %1: o dispositivo a guarda, mas a iGate dificilmente espera isso.</translation>
    </message>
    <message>
        <source>The Wi-Fi password is empty: the iGate joins only an open network.</source>
        <translation>A senha do Wi-Fi está vazia: a iGate só se conecta a uma rede aberta.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: the latitude &quot;%3&quot; is not a number; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: a latitude &quot;%3&quot; não é um número; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: the longitude &quot;%3&quot; is not a number; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: a longitude &quot;%3&quot; não é um número; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: the latitude %3 is not between -90 and 90; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: a latitude %3 não está entre -90 e 90; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: the longitude %3 is not between -180 and 180; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: a longitude %3 não está entre -180 e 180; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: the distance &quot;%3&quot; is not a number of km above 0; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: a distância &quot;%3&quot; não é um número de km acima de 0; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: a parameter between slashes is empty; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: um parâmetro entre barras está vazio; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: &quot;%3&quot; holds %4; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: &quot;%3&quot; contém %4; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: the north latitude is below the south one; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: a latitude norte está abaixo da sul; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: the west longitude is east of the east one; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: a longitude oeste está a leste da leste; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: it needs the packet types, then optionally a callsign and distance; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: ele precisa dos tipos de pacote e, opcionalmente, de um indicativo e uma distância; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: no packet type is given; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: nenhum tipo de pacote foi dado; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: %3 is not a packet type; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: %3 não é um tipo de pacote; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: it has %3 parameters, at most %4; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: ele tem %3 parâmetros, no máximo %4; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: %3 is not a symbol; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: %3 não é um símbolo; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: no symbol is given; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: nenhum símbolo foi dado; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: &quot;%3&quot; is not an object name of 1 to 9 characters; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: &quot;%3&quot; não é um nome de objeto de 1 a 9 caracteres; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: %3 cannot be in an object name; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: %3 não pode estar em um nome de objeto; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: %3 is not a q construct; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: %3 não é um q construct; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: the second parameter can only be I; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: o segundo parâmetro só pode ser I; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: no q construct is given; expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: nenhum q construct foi dado; esperado %2.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: a term starts with a type letter from r p b o t s d a e g u m f q.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: um termo começa com uma letra de tipo entre r p b o t s d a e g u m f q.</translation>
    </message>
    <message>
        <source>The filter term &quot;%1&quot; is not understood: expected %2.</source>
        <translation>O termo de filtro &quot;%1&quot; não foi entendido: esperado %2.</translation>
    </message>
    <message>
        <source>The filter is empty: the iGate will send nothing from the Internet to RF.</source>
        <translation>O filtro está vazio: a iGate não enviará nada da Internet para RF.</translation>
    </message>
    <message>
        <source>Every filter term excludes, starting with &quot;%1&quot;: the filter passes nothing.</source>
        <translation>Todo termo do filtro exclui, a começar por &quot;%1&quot;: o filtro não deixa passar nada.</translation>
    </message>
    <message numerus="yes">
        <source>The filter term &quot;%1&quot; is not understood: it has %n parameters, not %3; expected %2.</source>
        <translation>
            <numerusform>O termo de filtro &quot;%1&quot; não foi entendido: ele tem %n parâmetro, não %3; esperado %2.</numerusform>
            <numerusform>O termo de filtro &quot;%1&quot; não foi entendido: ele tem %n parâmetros, não %3; esperado %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>The passcode does not belong to %1: press the button under the box to use its passcode.</source>
        <translation>A senha (passcode) não pertence a %1: pressione o botão abaixo da caixa para usar a senha dele.</translation>
    </message>
    <message>
        <source>a space</source>
        <translation>um espaço</translation>
    </message>
    <message>
        <source>&apos;%1&apos;</source>
        <translation>&apos;%1&apos;</translation>
    </message>
    <message>
        <source>a character outside A-Z and 0-9</source>
        <translation>um caractere fora de A-Z e 0-9</translation>
    </message>
    <message>
        <source>a control character (0x%1)</source>
        <translation>um caractere de controle (0x%1)</translation>
    </message>
</context>
<context>
    <name>LoginTestAction</name>
    <message>
        <source>Test APRS-IS login…</source>
        <translation>Testar o login APRS-IS…</translation>
    </message>
</context>
<context>
    <name>LoginTestDialog</name>
    <message>
        <source>APRS-IS login test</source>
        <translation>Teste do login APRS-IS</translation>
    </message>
    <message>
        <source>Test progress</source>
        <translation>Andamento do teste</translation>
    </message>
    <message>
        <source>What the test learned</source>
        <translation>O que o teste apurou</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>These settings cannot be tried.</source>
        <translation>Estas configurações não podem ser testadas.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>The server answered &quot;verified&quot;.</source>
        <translation>O servidor respondeu &quot;verified&quot;.</translation>
    </message>
    <message>
        <source>The server answered &quot;unverified&quot;.</source>
        <translation>O servidor respondeu &quot;unverified&quot;.</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>print request</source>
        <translation>pedido das configurações</translation>
    </message>
    <message>
        <source>settings reply</source>
        <translation>resposta com as configurações</translation>
    </message>
    <message>
        <source>write frame</source>
        <translation>quadro de gravação</translation>
    </message>
    <message>
        <source>The device was disconnected.</source>
        <translation>O dispositivo foi desconectado.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln earlier lines dropped</source>
        <translation>
            <numerusform>%Ln linha anterior descartada</numerusform>
            <numerusform>%Ln linhas anteriores descartadas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln more bytes not shown</source>
        <translation>
            <numerusform>mais %Ln byte não mostrado</numerusform>
            <numerusform>mais %Ln bytes não mostrados</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MonitorAction</name>
    <message>
        <source>Device monitor…</source>
        <translation>Monitor do dispositivo…</translation>
    </message>
</context>
<context>
    <name>MonitorModel</name>
    <message>
        <source>(line dropped while paused)</source>
        <translation>(linha descartada durante a pausa)</translation>
    </message>
</context>
<context>
    <name>MonitorWindow</name>
    <message>
        <source>Device monitor</source>
        <translation>Monitor do dispositivo</translation>
    </message>
    <message>
        <source>Lines from the device</source>
        <translation>Linhas do dispositivo</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausar</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Limpar</translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Salvar…</translation>
    </message>
    <message>
        <source>&amp;Restart the device</source>
        <translation>&amp;Reiniciar o dispositivo</translation>
    </message>
    <message>
        <source>Pulses DTR and RTS as a read does; sends nothing.</source>
        <translation>Pulsa DTR e RTS como uma leitura faz; não envia nada.</translation>
    </message>
    <message>
        <source>Re&amp;connect</source>
        <translation>Re&amp;conectar</translation>
    </message>
    <message>
        <source>%1 did not open.</source>
        <translation>%1 não abriu.</translation>
    </message>
    <message>
        <source>Watching %1 at 9600 baud; DTR and RTS left as they were.</source>
        <translation>Observando %1 a 9600 baud; DTR e RTS deixados como estavam.</translation>
    </message>
    <message>
        <source>Reconnect watches the port again.</source>
        <translation>Reconectar volta a observar a porta.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln lines</source>
        <translation>
            <numerusform>%Ln linha</numerusform>
            <numerusform>%Ln linhas</numerusform>
        </translation>
    </message>
    <message>
        <source>Restarting the device: DTR and RTS pulsed as a read does.</source>
        <translation>Reiniciando o dispositivo: DTR e RTS pulsados como uma leitura faz.</translation>
    </message>
    <message>
        <source>The port is not open: press Reconnect first.</source>
        <translation>A porta não está aberta: pressione Reconectar antes.</translation>
    </message>
    <message>
        <source>A read or write is using the port; it restarts the device itself.</source>
        <translation>Uma leitura ou gravação está usando a porta; ela mesma reinicia o dispositivo.</translation>
    </message>
    <message>
        <source>This port has no DTR and RTS lines (a pseudo-terminal?): the device was not restarted.</source>
        <translation>Esta porta não tem as linhas DTR e RTS (um pseudoterminal?): o dispositivo não foi reiniciado.</translation>
    </message>
    <message>
        <source>not a regular file; the log is only saved to files</source>
        <translation>não é um arquivo comum; o registro só é salvo em arquivos</translation>
    </message>
    <message>
        <source>Saved to %1.</source>
        <translation>Salvo em %1.</translation>
    </message>
    <message>
        <source>Save the monitor&apos;s lines</source>
        <translation>Salvar as linhas do monitor</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Arquivos de texto (*.txt);;Todos os arquivos (*)</translation>
    </message>
</context>
<context>
    <name>PortChoice</name>
    <message>
        <source>%1 — used before</source>
        <translation>%1 — usada antes</translation>
    </message>
    <message>
        <source>%1 — used before, not present now</source>
        <translation>%1 — usada antes, ausente agora</translation>
    </message>
</context>
<context>
    <name>PortDiagnosis</name>
    <message>
        <source>%1 (%2 on this system)</source>
        <translation>%1 (%2 neste sistema)</translation>
    </message>
    <message>
        <source>No serial ports were found. Plug the iGate in and try again; a charge-only USB cable (one without data wires) shows no port at all.</source>
        <translation>Nenhuma porta serial foi encontrada. Conecte a iGate e tente de novo; um cabo USB só de carga (sem os fios de dados) não mostra porta nenhuma.</translation>
    </message>
    <message>
        <source>Serial ports found:</source>
        <translation>Portas seriais encontradas:</translation>
    </message>
    <message>
        <source>    %1</source>
        <translation>    %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names no serial port.</source>
        <translation>&quot;%1&quot; não indica nenhuma porta serial.</translation>
    </message>
    <message>
        <source>%1 exists, but no serial port answers there.</source>
        <translation>%1 existe, mas nenhuma porta serial responde ali.</translation>
    </message>
    <message>
        <source>There is no serial port %1.</source>
        <translation>Não há porta serial %1.</translation>
    </message>
    <message>
        <source>%1 is not a serial port (it is no terminal device).</source>
        <translation>%1 não é uma porta serial (não é um dispositivo de terminal).</translation>
    </message>
    <message>
        <source>Permission denied for %1.</source>
        <translation>Permissão negada para %1.</translation>
    </message>
    <message>
        <source>Ask the administrator to let your account read and write %1.</source>
        <translation>Peça ao administrador que deixe sua conta ler e gravar %1.</translation>
    </message>
    <message>
        <source>It belongs to group &quot;%1&quot; (%2): no group of users may read and write it.</source>
        <translation>Ela pertence ao grupo &quot;%1&quot; (%2): nenhum grupo de usuários pode lê-la e gravá-la.</translation>
    </message>
    <message>
        <source>For this session: sudo chmod a+rw %1</source>
        <translation>Para esta sessão: sudo chmod a+rw %1</translation>
    </message>
    <message>
        <source>For good: a udev rule giving the device GROUP=&quot;dialout&quot; and MODE=&quot;0660&quot;.</source>
        <translation>De vez: uma regra udev que dê ao dispositivo GROUP=&quot;dialout&quot; e MODE=&quot;0660&quot;.</translation>
    </message>
    <message>
        <source>It belongs to group &quot;%1&quot; (%2), and this login has that group, yet the system says: %3.</source>
        <translation>Ela pertence ao grupo &quot;%1&quot; (%2), e este login tem esse grupo, mas o sistema diz: %3.</translation>
    </message>
    <message>
        <source>It belongs to group &quot;%1&quot; (%2). You are in that group, but this login does not have it yet: log out and in again (or restart the computer).</source>
        <translation>Ela pertence ao grupo &quot;%1&quot; (%2). Você está nesse grupo, mas este login ainda não o tem: saia e entre de novo (ou reinicie o computador).</translation>
    </message>
    <message>
        <source>It belongs to group &quot;%1&quot; (%2), and you are not in that group. Add yourself, then log out and in again:</source>
        <translation>Ela pertence ao grupo &quot;%1&quot; (%2), e você não está nesse grupo. Adicione-se e depois saia e entre de novo:</translation>
    </message>
    <message>
        <source>    sudo usermod -aG %1 $USER</source>
        <translation>    sudo usermod -aG %1 $USER</translation>
    </message>
    <message>
        <source>ModemManager probes every new USB serial device for a modem and holds it meanwhile. Stop it with:
    sudo systemctl stop ModemManager
or keep it away from the adapter for good with a udev rule: ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;</source>
        <translation>O ModemManager sonda todo novo dispositivo serial USB em busca de um modem e o retém enquanto isso. Pare-o com:
    sudo systemctl stop ModemManager
ou mantenha-o longe do adaptador de vez com uma regra udev: ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;</translation>
    </message>
    <message>
        <source>brltty (the Braille display service) claims USB serial adapters such as the CH340 and CP210x. Unless you use a Braille display, remove it:
    sudo apt remove brltty</source>
        <translation>O brltty (o serviço de linha Braille) toma adaptadores seriais USB como o CH340 e o CP210x. A menos que você use uma linha Braille, remova-o:
    sudo apt remove brltty</translation>
    </message>
    <message>
        <source>a program (pid %1)</source>
        <translation>um programa (pid %1)</translation>
    </message>
    <message>
        <source>%1 (pid %2)</source>
        <translation>%1 (pid %2)</translation>
    </message>
    <message>
        <source>%1 is in use by another program.</source>
        <translation>%1 está em uso por outro programa.</translation>
    </message>
    <message>
        <source>Close the other serial program (a terminal, another configuration tool) and try again.</source>
        <translation>Feche o outro programa serial (um terminal, outra ferramenta de configuração) e tente de novo.</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 is in use by %2.</source>
        <translation>%1 está em uso por %2.</translation>
    </message>
    <message>
        <source>Close that program and try again.</source>
        <translation>Feche esse programa e tente de novo.</translation>
    </message>
    <message>
        <source>Could not open %1.</source>
        <translation>Não foi possível abrir %1.</translation>
    </message>
    <message>
        <source>Could not open %1: %2.</source>
        <translation>Não foi possível abrir %1: %2.</translation>
    </message>
    <message>
        <source>The device was disconnected (unplugged, hung up or failed) while the port was open.</source>
        <translation>O dispositivo foi desconectado (desplugado, desligado ou com falha) enquanto a porta estava aberta.</translation>
    </message>
    <message>
        <source>%1 is not a serial adapter: it is a terminal of this computer itself (the console, a virtual console, your own terminal or the pseudo-terminal master).</source>
        <translation>%1 não é um adaptador serial: é um terminal do próprio computador (o console, um console virtual, o seu próprio terminal ou o mestre de pseudoterminais).</translation>
    </message>
    <message>
        <source>%1 is locked by the lock file %2, but the program that made it (pid %3) is no longer running.</source>
        <translation>%1 está travada pelo arquivo de trava %2, mas o programa que o criou (pid %3) não está mais em execução.</translation>
    </message>
    <message>
        <source>Remove the lock file, then try again:</source>
        <translation>Remova o arquivo de trava e tente de novo:</translation>
    </message>
    <message>
        <source>    rm %1</source>
        <translation>    rm %1</translation>
    </message>
    <message>
        <source>It belongs to another user, so only the administrator can remove it:</source>
        <translation>Ele pertence a outro usuário, então só o administrador pode removê-lo:</translation>
    </message>
    <message>
        <source>It belongs to the user &quot;%1&quot;, so only that user or the administrator can remove it:</source>
        <translation>Ele pertence ao usuário &quot;%1&quot;, então só esse usuário ou o administrador pode removê-lo:</translation>
    </message>
    <message>
        <source>    sudo rm %1</source>
        <translation>    sudo rm %1</translation>
    </message>
</context>
<context>
    <name>PortField</name>
    <message>
        <source>No serial ports found</source>
        <translation>Nenhuma porta serial encontrada</translation>
    </message>
    <message>
        <source>The serial port of the iGate. Press Down, or click the empty box, to choose from the ports found and the ports used before; or type any name.</source>
        <translation>A porta serial do iGate. Pressione Seta para baixo, ou clique no campo vazio, para escolher entre as portas encontradas e as portas usadas antes; ou digite qualquer nome.</translation>
    </message>
</context>
<context>
    <name>PortFinder</name>
    <message>
        <source>%1 — likely iGate</source>
        <translation>%1 — provável iGate</translation>
    </message>
</context>
<context>
    <name>Record</name>
    <message>
        <source>at most %1 bytes, not %2</source>
        <translation>no máximo %1 bytes, não %2</translation>
    </message>
    <message>
        <source>holds &quot;%1&quot;, which the device takes for the start or end of a message</source>
        <translation>contém &quot;%1&quot;, que o dispositivo toma pelo início ou fim de uma mensagem</translation>
    </message>
    <message>
        <source>holds a line end (CR or LF), which the device cannot store</source>
        <translation>contém um fim de linha (CR ou LF), que o dispositivo não pode guardar</translation>
    </message>
    <message>
        <source>holds a zero byte, which the device cannot store</source>
        <translation>contém um byte zero, que o dispositivo não pode guardar</translation>
    </message>
    <message>
        <source>a whole number from %1 to %2</source>
        <translation>um número inteiro de %1 a %2</translation>
    </message>
    <message>
        <source>%1 cannot be sent to the device: %2.</source>
        <translation>%1 não pode ser enviado ao dispositivo: %2.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>not a setting</source>
        <translation>não é uma configuração</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>não pode ser lido: %1</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>entrada padrão</translation>
    </message>
    <message>
        <source>not a regular file; settings are only saved to files</source>
        <translation>não é um arquivo comum; as configurações só são salvas em arquivos</translation>
    </message>
    <message>
        <source>cannot be written: %1</source>
        <translation>não pode ser gravado: %1</translation>
    </message>
    <message>
        <source>cannot make it private: %1</source>
        <translation>não é possível torná-lo privado: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: must be a whole number</source>
        <translation>%1: deve ser um número inteiro</translation>
    </message>
    <message>
        <source>must hold one JSON object of settings</source>
        <translation>deve conter um objeto JSON de configurações</translation>
    </message>
    <message>
        <source>%1: &quot;hex&quot; must be a text of hex digits</source>
        <translation>%1: &quot;hex&quot; deve ser um texto de dígitos hexadecimais</translation>
    </message>
    <message>
        <source>%1: must be a text in quotes or a whole number</source>
        <translation>%1: deve ser um texto entre aspas ou um número inteiro</translation>
    </message>
    <message>
        <source>%1: must be a text in quotes</source>
        <translation>%1: deve ser um texto entre aspas</translation>
    </message>
    <message>
        <source>%1: &quot;hex&quot; must hold pairs of hex digits (0-9, a-f)</source>
        <translation>%1: &quot;hex&quot; deve conter pares de dígitos hexadecimais (0-9, a-f)</translation>
    </message>
    <message>
        <source>%1: a value in braces holds only &quot;hex&quot;</source>
        <translation>%1: um valor entre chaves contém só &quot;hex&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: unknown key (the keys are %2)</source>
        <translation>&quot;%1&quot;: chave desconhecida (as chaves são %2)</translation>
    </message>
    <message>
        <source>%1: given twice</source>
        <translation>%1: dado duas vezes</translation>
    </message>
    <message>
        <source>%1: a value in braces must be {&quot;hex&quot;: &quot;...&quot;}</source>
        <translation>%1: um valor entre chaves deve ser {&quot;hex&quot;: &quot;...&quot;}</translation>
    </message>
    <message>
        <source>%1: not valid UTF-8 text; write bytes that are not UTF-8 as {&quot;hex&quot;: &quot;...&quot;}</source>
        <translation>%1: não é texto UTF-8 válido; escreva os bytes que não são UTF-8 como {&quot;hex&quot;: &quot;...&quot;}</translation>
    </message>
    <message>
        <source>larger than %1 bytes, not a settings file</source>
        <translation>maior que %1 bytes, não é um arquivo de configurações</translation>
    </message>
    <message>
        <source>%1: missing (all eight keys are needed)</source>
        <translation>%1: faltando (as oito chaves são necessárias)</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>um pipe nomeado</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>uma pasta</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>um dispositivo</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>um socket</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>um arquivo especial</translation>
    </message>
    <message>
        <source>%1, not a settings file: settings are read from regular files (or from standard input, given as -)</source>
        <translation>%1, não um arquivo de configurações: as configurações são lidas de arquivos comuns (ou da entrada padrão, indicada como -)</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>linha %1, coluna %2</translation>
    </message>
    <message>
        <source>the text ends too early</source>
        <translation>o texto termina cedo demais</translation>
    </message>
    <message>
        <source>a text in quotes holds a control character, which JSON writes as an escape such as \n</source>
        <translation>um texto entre aspas contém um caractere de controle, que o JSON escreve como um escape, por exemplo \n</translation>
    </message>
    <message>
        <source>a backslash starts no escape that JSON knows</source>
        <translation>uma barra invertida não inicia nenhum escape que o JSON conheça</translation>
    </message>
    <message>
        <source>a word that is no JSON value (texts go in double quotes)</source>
        <translation>uma palavra que não é um valor JSON (textos vão entre aspas duplas)</translation>
    </message>
    <message>
        <source>a number JSON cannot read</source>
        <translation>um número que o JSON não consegue ler</translation>
    </message>
    <message>
        <source>&quot;%1&quot;</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>a key in double quotes</source>
        <translation>uma chave entre aspas duplas</translation>
    </message>
    <message>
        <source>the end of the text</source>
        <translation>o fim do texto</translation>
    </message>
    <message>
        <source>a value</source>
        <translation>um valor</translation>
    </message>
    <message>
        <source>%1: %2 is not %3</source>
        <translation>%1: %2 não é %3</translation>
    </message>
    <message>
        <source>%1: the number %2 is too large: the device keeps at most %3 digits</source>
        <translation>%1: o número %2 é grande demais: o dispositivo guarda no máximo %3 dígitos</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: unknown key; did you mean %2? (the keys are %3)</source>
        <translation>&quot;%1&quot;: chave desconhecida; você quis dizer %2? (as chaves são %3)</translation>
    </message>
    <message>
        <source>not valid UTF-8 text at %1</source>
        <translation>texto UTF-8 inválido em %1</translation>
    </message>
    <message>
        <source>not valid JSON at %1: %2; expected %3</source>
        <translation>JSON inválido em %1: %2; esperado %3</translation>
    </message>
    <message>
        <source>not valid JSON at %1: %2</source>
        <translation>JSON inválido em %1: %2</translation>
    </message>
    <message>
        <source>not valid JSON at %1: expected %2</source>
        <translation>JSON inválido em %1: esperado %2</translation>
    </message>
    <message>
        <source>not valid JSON at %1</source>
        <translation>JSON inválido em %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; or &quot;%2&quot;</source>
        <translation>&quot;%1&quot; ou &quot;%2&quot;</translation>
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
        <source>igate-config: the display cannot be reached (%1), so the window cannot be shown.</source>
        <translation>igate-config: não foi possível alcançar a tela (%1), então a janela não pode ser mostrada.</translation>
    </message>
    <message>
        <source>DISPLAY names a display on another computer or through SSH: is X forwarding on (ssh -X) and an X server running at the other end?</source>
        <translation>DISPLAY indica uma tela em outro computador ou via SSH: o encaminhamento X está ligado (ssh -X) e há um servidor X rodando na outra ponta?</translation>
    </message>
    <message>
        <source>Qt reported:</source>
        <translation>O Qt informou:</translation>
    </message>
    <message>
        <source>igate-config: there is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).</source>
        <translation>igate-config: não há tela para mostrar a janela (nem DISPLAY nem WAYLAND_DISPLAY está definido).</translation>
    </message>
    <message>
        <source>The command line works without a display: see igate-config --help, igate-config ports, igate-config read --port PORT.</source>
        <translation>A linha de comando funciona sem tela: veja igate-config --help, igate-config ports, igate-config read --port PORTA.</translation>
    </message>
</context>
<context>
    <name>TraceFile</name>
    <message>
        <source>%1: cannot write the trace: %2</source>
        <translation>%1: não é possível gravar o rastro: %2</translation>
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
