// The help library's Spanish texts.
#include "VellumboxApp/Support/HelpLibrary.h"

namespace vb::helptexts {

// The table is a function-local static, so it is built on the first call rather than at program
// start, and the language guarantees that threads calling at the same time wait for one finished
// construction. Later calls only hand back the same object. If construction throws, for instance
// for lack of memory, the static stays unbuilt and the next call tries again.
const HelpTexts& spanish() {
  // Each entry pairs an identifier such as "gmail-sign-in" with a title and a body. The
  // identifiers are not translated; only title and body are Spanish. The bodies are raw literals
  // ended by a parenthesis, a tilde and a quote, so quotes, parentheses and backslashes in the
  // prose need no escaping, but that three-character sequence must not occur in a text. Line
  // breaks and leading spaces become part of the string, which is why continuation lines start in
  // the first column. Menu paths, search prefixes and header names are quoted as plain text, so
  // nothing here follows a renaming in the interface.
  static const HelpTexts texts{
      {"outlook-no-mailbox",
       {"Sesión iniciada en Outlook, pero no se abrió ningún buzón",
        R"~(El servidor aceptó el inicio de sesión y después se negó a entregar un buzón, con la respuesta `NO User is authenticated but not connected`. Las credenciales son correctas. Lo impide una de tres cosas, aquí por orden de probabilidad.

**IMAP está desactivado.** Un buzón personal de Outlook viene con IMAP desactivado. Actívelo en el correo web de Outlook en Configuración → Correo → Reenvío e IMAP con el interruptor «Permitir que los dispositivos y las aplicaciones usen IMAP» y pulse *Guardar*. Una cuenta de trabajo de Microsoft 365 no necesita nada aquí.

**La dirección es un alias.** El buzón puede estar registrado con otro alias distinto de aquel con el que inició sesión. Vellumbox ya vuelve a intentarlo con la dirección que el proveedor indica para el inicio de sesión. Si eso no basta, busque el alias principal en la página de alias de su cuenta Microsoft y escríbalo en el campo *Dirección* de la cuenta; el inicio de sesión en sí queda igual.

**No hay ningún buzón detrás de la cuenta.** Una cuenta de Microsoft 365 sin licencia de Exchange Online inicia sesión sin problemas y no tiene nada que recoger. El centro de administración de Microsoft 365 muestra si la cuenta tiene esa licencia.

Un buzón compartido se ve exactamente igual: no puede iniciar sesión por sí mismo. Inicie sesión con una cuenta con licencia que tenga acceso a él y escriba la dirección compartida en el campo *Dirección*.)~"}},
      {"gmail-sign-in",
       {"Gmail rechaza la contraseña",
        R"~(Google ya no acepta la contraseña de la cuenta desde programas de correo. Hay dos maneras de entrar, y Vellumbox admite las dos.

**Iniciar sesión en Google.** Elija Gmail en el paso de la dirección e inicie sesión en la propia página de Google. En Vellumbox no se escribe nada, y el archivo renueva después su propio acceso, de modo que la recogida programada sigue funcionando sin usted. Para ello hace falta un ID de cliente que usted registra para Vellumbox en Google.

**Registrar un ID de cliente.** En la Google Cloud Console, cree un proyecto, active la API de Gmail, complete la pantalla de consentimiento de OAuth y cree un ID de cliente de OAuth del tipo *App de escritorio*. Escriba el ID de cliente en *Ajustes*, pestaña *Sincronización*, sección *Inicio de sesión con Google y Microsoft*. Outlook.com funciona igual con un registro de aplicación en Microsoft Entra: un cliente público para *Aplicaciones móviles y de escritorio* con la dirección de redirección `http://localhost` y el permiso `IMAP.AccessAsUser.All`; su ID de aplicación (cliente) va en el campo de Microsoft. Sin ID de cliente, el paso de inicio de sesión dice que falta y la cuenta inicia sesión con una contraseña de aplicación.

**Una contraseña de aplicación.** Con la verificación en dos pasos activada, Google emite una contraseña de dieciséis caracteres para una sola aplicación. Escríbala como contraseña, junto con el servidor IMAP de Google `imap.gmail.com` y el puerto 993. No es la contraseña de su cuenta y puede revocarse por separado en cualquier momento sin tocar nada más.

En ambos casos, IMAP también debe estar permitido en la propia configuración de Gmail, en *Reenvío y correo POP/IMAP*.)~"}},
      {"scheduled-collection",
       {"Recoger el correo automáticamente",
        R"~(Un archivo que solo se llena cuando alguien pulsa un botón tiene huecos, y un hueco parece exactamente semanas en las que nadie escribió. En *Cuentas*, arriba del todo, configure el archivo para que recoja por sí mismo: cada hora, cada día a una hora fija o cada semana un día fijo.

La recogida la ejecuta el planificador del sistema (un temporizador systemd del usuario), esté Vellumbox abierto o no. El ordenador solo tiene que estar encendido y su sesión iniciada; una ejecución que cayó durante la suspensión se hace una vez al despertar.

Si una ventana tiene el archivo abierto, recoge esa ventana, como en cualquier recogida. Si no, una copia de Vellumbox recoge en segundo plano y termina. En ambos casos el resultado — cuántos mensajes, qué cuenta falló y por qué — se escribe en la cadena de auditoría, y la última ejecución se muestra en la página *Cuentas*.

La tarea tiene que iniciar sesión sin usted: con una contraseña guardada en el llavero, o con el inicio de sesión de Gmail u Outlook que Vellumbox renueva por sí mismo. Una cuenta cuya contraseña se pide cada vez no puede recogerse sin supervisión; guarde por tanto su contraseña.

La programación viaja con el archivo; la tarea se queda en el ordenador. En otro ordenador, la página *Cuentas* dice que este ordenador aún no tiene tarea para el archivo, y *Aplicar* crea una. *Ejecutar ahora* inicia la tarea exactamente como lo haría el planificador.

**Copias del archivo.** Una copia cuenta como el mismo archivo. Un ordenador tiene una sola tarea para él, que recoge en la copia desde la que se aplicó la programación. La página *Cuentas* de otra copia lo dice y nombra la copia que se recoge, no ofrece *Ejecutar ahora*, y desactivar allí la recogida automática solo afecta a esa copia. Pulsar allí *Aplicar* traslada la tarea a ella. Un archivo que se movió en lugar de copiarse, y un programa que se movió, se llevan la tarea la próxima vez que se abre el archivo.)~"}},
      {"searching",
       {"Encontrar un mensaje",
        R"~(Las palabras escritas en el campo de búsqueda se buscan en el asunto, las personas y el texto de cada mensaje.

Una palabra se encuentra en cada una de sus grafías: **Müller** encuentra Müller, Mueller y Muller; **Mueller** encuentra Mueller y Müller; **Muller** encuentra Muller y Müller. Lo mismo vale para ä, ö y å (ae, oe, aa); ß, æ y ø encuentran ss, ae y oe y son encontradas por ellas. Los demás acentos pueden omitirse: **Geneve** encuentra Genève. Una palabra sola encuentra también las palabras más largas que empiezan por ella; las palabras entre comillas solo se encuentran juntas, en ese orden.

Una palabra seguida de dos puntos limita la búsqueda a una parte del mensaje: **from:anna@example.com**  **to:legal**  **subject:"informe anual"**  **folder:INBOX**  **filename:contrato.pdf**  **participant:anna@example.com**

**after:2024-01-01**  **before:2024-07-01**  **year:2023**  **larger:2mb**  **smaller:100kb**  **has:attachment** — las fechas se escriben año-mes-día, los tamaños como 2mb o 100kb.

Un mensaje también se encuentra por el resumen impreso en su exportación y en el informe de control: pegue en el campo la línea SHA-256 entera o sus primeros dieciséis caracteres, o escríbala después de `sha256:`.

`flag:seen`, `flag:flagged`, `flag:answered` y `flag:draft` preguntan qué había marcado el servidor de correo. Por eso un mensaje puede estar leído en un buzón y sin leer en una copia de él.

`header:` con un nombre de campo pregunta si un campo de cabecera está presente; con campo y valor entre comillas, como `header:"x-spam-flag: YES"`, pregunta qué dice el campo.

La búsqueda en cabeceras funciona con el correo recogido desde esta versión. El correo más antiguo necesita reconstruir una vez el catálogo con *Archivo → Reconstruir el catálogo a partir de los ficheros de paquete…*, lo que no cambia nada en el archivo y tarda unos minutos.

Los términos se combinan con `AND`, `OR`, `NOT` y paréntesis.

**from:anna@example.com AND (subject:factura OR subject:oferta) NOT flag:seen** encuentra las facturas y ofertas de Anna sin leer.

Todo esto funciona igual en una carpeta inteligente, que es la misma consulta guardada con un nombre en la barra lateral y contada de nuevo cuando llega correo.)~"}},
      {"compression",
       {"Qué compresión elegir",
        R"~(Hay tres ajustes, y la diferencia entre ellos no es sobre todo la velocidad. **Rápida** escribe con un solo códec y no compara nada. **Equilibrada** prueba además un segundo códec en los registros lo bastante grandes para que importe, y se lee igual de rápido. **La más compacta** comprime los mensajes juntos, en bloques de cuatro megabytes, con LZMA.

Medido sobre un corpus típico de correo, Equilibrada llega al 31,9 % del tamaño sin comprimir, La más compacta mensaje a mensaje al 28,9 % y La más compacta en bloques al 20,8 %. Los bloques ganan porque el correo se repite mucho más entre mensajes — cabeceras, firmas, mensajes anteriores citados — que dentro de uno solo.

El precio se paga al leer: abrir un mensaje descomprime todo su bloque, lo que tarda alrededor de una décima de segundo. Después el bloque sigue abierto, así que un hilo o una página de resultados suele pagarlo una sola vez. Es lo adecuado para un archivo que se abre poco, y lo equivocado para un buzón de uso diario.

**Un archivo que ofrece el borrado según el art. 17 del RGPD guarda un registro por mensaje, diga lo que diga este ajuste, porque el borrado destruye la clave de contenido de un solo mensaje.**

Un cambio se aplica al correo recogido a partir de entonces. Lo ya guardado conserva su códec, porque el resumen de un paquete sellado está en la cadena de auditoría.

Para guardarlo todo de otra manera, *Archivo → Convertir a otro formato…* escribe un segundo archivo y deja intacto el primero.)~"}},
      {"audit-chain",
       {"Qué prueba la cadena de auditoría — y qué no",
        R"~(Cada acto en el archivo — un mensaje incorporado, una etiqueta aplicada, una política cambiada, un borrado — es una entrada del registro que lleva el resumen de la entrada anterior. Cambiar o quitar una entrada hace que todas las posteriores fallen en la verificación. El registro está fuera de la base de datos y sobrevive a su pérdida.

Los sellos se toman periódicamente: una firma sobre la cabeza de la cadena y el número de entradas, que prueba el contenido de la cadena en ese momento. Si hay configurada una autoridad de sellado de tiempo, el sello lleva también su token, la atestación de un tercero de cuándo existía el sello.

**Lo que no prueba.** No prueba que un mensaje sea lo que entregó un servidor de correo. Eso solo vale para los mensajes recibidos como mensajes. El correo reconstruido a partir de un almacén de Outlook (OLM, PST, OST) es una reproducción fiel, y su resumen es el de la reproducción. El informe de cumplimiento separa ambos casos bajo «Procedencia de los mensajes».

Una verificación vuelve a leer la cadena y los sellos. Una verificación a fondo también vuelve a leer cada mensaje de los ficheros de paquete y recalcula su resumen, lo que detectaría un disco dañado.)~"}},
      {"erasure",
       {"Borrar un mensaje, y cuándo no se puede",
        R"~(El borrado destruye la clave de contenido de un mensaje. Los bytes del paquete se quedan donde están y la cadena de auditoría queda intacta, pero nadie puede volver a leer el contenido, y el propio borrado se convierte en una entrada de la cadena, con su motivo.

Requiere un archivo que guarde sus mensajes cifrados. Un archivo creado sin borrado RGPD rechaza la solicitud en lugar de no hacer nada en silencio. El ajuste forma parte de la política de conservación.

**Una obligación de conservación prevalece sobre una solicitud.** Un mensaje dentro de su plazo legal de conservación, o bajo retención legal, no se borra a petición (art. 958f del CO suizo, la GoBD alemana, art. 17.3 del RGPD). El diálogo indica cuántos de los mensajes seleccionados están afectados; pasarlo por alto es decisión de quien lo firma.

La eliminación al final de un plazo de conservación es otro acto: se revisa, la confirma una persona y nunca es automática. Ningún ajuste borra correo al vencer un plazo.)~"}},
      {"outlook-import",
       {"Importar desde Outlook (OLM, PST, OST, MSG)",
        R"~(Los cuatro formatos se reconocen solos: elija el fichero, o una carpeta de ficheros `.msg`, en *Importar*, o abra el fichero con Vellumbox y la importación se abre con él ya elegido.

Ninguno de estos formatos guarda el mensaje que entregó un servidor: OLM guarda campos XML, y PST, OST y MSG guardan propiedades MAPI. Vellumbox construye una reproducción fiel de cada mensaje y la marca como tal — en la base de datos, en la cadena de auditoría, en el informe de cumplimiento bajo «Procedencia de los mensajes» y en el propio mensaje con la cabecera `X-Vellumbox-Origin`.

Un mensaje demasiado dañado para leerse cuenta como fallido. Un adjunto que no pudo leerse, o que Outlook guardó solo como enlace a un fichero de un recurso compartido o como objeto incrustado, se nombra con el motivo en una cabecera `X-Vellumbox-Missing-Attachment`.

Donde Outlook guardó `PidTagTransportMessageHeaders`, esas cabeceras se usan tal cual, así que la cadena Received, el Message-ID y una posible firma DKIM se conservan. Solo se sustituyen las cabeceras que describen el cuerpo recodificado.

Un fichero `.msg` es un mensaje guardado. El HTML envuelto dentro de un cuerpo RTF se desenvuelve.

Importar dos veces el mismo fichero produce los mismos bytes, así que la segunda importación se reconoce como duplicado dentro de una misma versión de Vellumbox. Los almacenes importados por versiones anteriores, que omitían los adjuntos de PST y OST y mucho HTML, se guardan de nuevo junto a las copias anteriores, que se conservan.

Un OST es una copia sin conexión; donde el buzón sigue accesible, recoger del servidor da los mensajes tal como se entregaron. Los OST de Outlook 2013 y posteriores, con páginas de 4 KB y bloques comprimidos, se leen según una descripción publicada, igual que los OST más antiguos y los PST de todos los Outlook desde 2003. Un fichero de Outlook 2002 o anterior se rechaza indicando el motivo.)~"}},
      {"restore",
       {"Devolver un mensaje a un programa de correo",
        R"~(**De vuelta al servidor del que vino.** Haga clic derecho en un mensaje, elija *Restaurar en el servidor de correo…* y luego la cuenta y el buzón. Los bytes archivados se añaden con su fecha de entrega, así que el mensaje se ordena donde le corresponde. Si el servidor comunica el número que asignó a la copia, la siguiente recogida la reconoce y la deja en paz.

Es el único lugar en el que Vellumbox escribe en un servidor de correo. Cada mensaje restaurado se convierte en una entrada de auditoría con el servidor y el buzón, y en el archivo no cambia nada.

**Como fichero.** Arrastre un mensaje al gestor de archivos o al escritorio, o use *Guardar como .eml…*: obtendrá un fichero `.eml` con exactamente los bytes que guarda el archivo. La mayoría de los programas de correo abren directamente un fichero así.

**A un programa de correo arrastrando.** Algunos programas, entre ellos Apple Mail, rechazan los ficheros `.eml` soltados sobre sus buzones. Para ellos, restaurar en el servidor, o importar una exportación mbox con la importación propia del programa, son las vías de entrada.)~"}},
      {"archive-on-disk",
       {"El archivo en el disco, y cómo hacer copia de seguridad",
        R"~(Un archivo es una carpeta cuyo nombre termina en `.vellumbox`. Contiene los ficheros de paquete con los mensajes, el registro de auditoría, los sellos y una base de datos que es solo un índice.

**Cópielo cuando esté cerrado.** Una copia hecha con el archivo abierto puede pillar la base de datos a mitad de una escritura. Cerrar la ventana completa las escrituras de la base de datos, de modo que la carpeta queda completa y en reposo.

**La base de datos no es el registro.** Si se pierde o se daña, los mensajes, sus claves y las retenciones legales siguen ahí. *Archivo → Reconstruir el catálogo a partir de los ficheros de paquete…* reconstruye el índice a partir de los ficheros de paquete y conserva la base de datos antigua a su lado.

**Las claves vuelven con una fusión.** Cuando a `keys/content-keys.sqlite` le faltan claves (un disco dañado, una copia hecha con el archivo abierto), el archivo se abre igualmente, nombra los mensajes que no puede leer y sigue recibiendo correo. *Archivo → Fusionar una copia de seguridad del almacén de claves…* añade las claves que una copia de seguridad de ese fichero contiene y que faltan en el archivo, sin sustituir ninguna: no se pierde nada de lo guardado desde la copia. No copie nunca una copia de seguridad encima del propio fichero.

**Volúmenes de red.** Los recursos SMB y las carpetas sincronizadas pueden perder el bloqueo del fichero, y dos programas que escriben en un mismo archivo son lo único que el formato no puede reparar. Guarde el archivo en un disco local y haga copia de seguridad de la carpeta.

**Una copia en un disco bloqueado.** Un archivo guardado donde no se puede escribir nada se abre en solo lectura. Se puede leer, buscar, verificar, imprimir y exportar; no se anota nada en su registro, y la ventana lo indica junto al nombre del archivo.

Los ficheros de paquete sellados se marcan como inmutables en el sistema de ficheros cuando la protección contra escritura está activada. Una herramienta de copia de seguridad puede copiarlos, pero no modificarlos en su sitio.)~"}},
      {"brackenfield",
       {"La ayuda de Brackenfield",
        R"~(Vellumbox lo fabrica Brackenfield AG, en Suiza. Más allá del programa, Brackenfield ayuda a las empresas que deben conservar el correo como prueba.

**Soporte.** Escriba a `support@brackenfield.ch` qué estaba haciendo, qué esperaba y qué ocurrió en su lugar. La versión y el número de compilación en *Ayuda → Acerca de Vellumbox* nos ayudan a encontrar la causa rápido. No envíe nunca una contraseña ni una clave; nunca se las pediremos.

**Preparar un archivo.** Ayudamos a elegir los regímenes, los plazos de conservación y la compresión para su empresa, a configurar la recogida de cada buzón y a traer el correo antiguo desde almacenes de Outlook y ficheros de buzón.

**Auditorías y revisiones.** Explicamos a auditores y tribunales qué prueban la cadena de auditoría, los sellos y el informe de cumplimiento, y le ayudamos a preparar las pruebas que le pidan.

**Formación.** Sesiones breves, sobre su propio archivo, para las personas que buscan, retienen, exportan y borran correo.

Más información en brackenfield.ch.)~"}},
  };
  // The caller gets a reference to the shared const table, not a copy of its long texts. It stays
  // valid until static objects are destroyed at exit, so code running in later destructors must
  // not use it.
  return texts;
}

}  // namespace vb::helptexts
