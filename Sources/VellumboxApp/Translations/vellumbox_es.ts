<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Vellumbox</name>
    <message>
        <source>System language</source>
        <translation>Idioma del sistema</translation>
    </message>
    <message>
        <source>Follow the system setting</source>
        <translation>Seguir el ajuste del sistema</translation>
    </message>
    <message>
        <source>Add a tab</source>
        <translation>Añadir una pestaña</translation>
    </message>
    <message>
        <source>Open a new window</source>
        <translation>Abrir una ventana nueva</translation>
    </message>
    <message>
        <source>Archive created</source>
        <translation>Archivo creado</translation>
    </message>
    <message>
        <source>Policy changed</source>
        <translation>Política modificada</translation>
    </message>
    <message>
        <source>Message archived</source>
        <translation>Mensaje archivado</translation>
    </message>
    <message>
        <source>Message already held</source>
        <translation>Mensaje ya conservado</translation>
    </message>
    <message>
        <source>Pack file sealed</source>
        <translation>Archivo de paquete sellado</translation>
    </message>
    <message>
        <source>Search performed</source>
        <translation>Búsqueda realizada</translation>
    </message>
    <message>
        <source>Message opened</source>
        <translation>Mensaje abierto</translation>
    </message>
    <message>
        <source>Message exported</source>
        <translation>Mensaje exportado</translation>
    </message>
    <message>
        <source>Message erased</source>
        <translation>Mensaje borrado</translation>
    </message>
    <message>
        <source>Retention reviewed</source>
        <translation>Conservación revisada</translation>
    </message>
    <message>
        <source>Tag applied</source>
        <translation>Etiqueta aplicada</translation>
    </message>
    <message>
        <source>Tag removed</source>
        <translation>Etiqueta quitada</translation>
    </message>
    <message>
        <source>Tag deleted</source>
        <translation>Etiqueta eliminada</translation>
    </message>
    <message>
        <source>Note added</source>
        <translation>Nota añadida</translation>
    </message>
    <message>
        <source>Note edited</source>
        <translation>Nota editada</translation>
    </message>
    <message>
        <source>Note removed</source>
        <translation>Nota eliminada</translation>
    </message>
    <message>
        <source>Mailbox contents changed</source>
        <translation>Contenido del buzón modificado</translation>
    </message>
    <message>
        <source>Smart folder saved</source>
        <translation>Carpeta inteligente guardada</translation>
    </message>
    <message>
        <source>Smart folder deleted</source>
        <translation>Carpeta inteligente eliminada</translation>
    </message>
    <message>
        <source>Legal hold placed</source>
        <translation>Retención legal aplicada</translation>
    </message>
    <message>
        <source>Legal hold released</source>
        <translation>Retención legal levantada</translation>
    </message>
    <message>
        <source>Integrity verified</source>
        <translation>Integridad verificada</translation>
    </message>
    <message>
        <source>Integrity check failed</source>
        <translation>Falló la comprobación de integridad</translation>
    </message>
    <message>
        <source>Audit chain sealed</source>
        <translation>Cadena de auditoría sellada</translation>
    </message>
    <message>
        <source>Scheduled collection</source>
        <translation>Recogida programada</translation>
    </message>
    <message>
        <source>Messages not delivered by the server</source>
        <translation>Mensajes no entregados por el servidor</translation>
    </message>
    <message>
        <source>Sync started</source>
        <translation>Sincronización iniciada</translation>
    </message>
    <message>
        <source>Sync finished</source>
        <translation>Sincronización finalizada</translation>
    </message>
    <message>
        <source>Import started</source>
        <translation>Importación iniciada</translation>
    </message>
    <message>
        <source>Import finished</source>
        <translation>Importación finalizada</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Correo</translation>
    </message>
    <message>
        <source>Compliance</source>
        <translation>Cumplimiento</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organización</translation>
    </message>
    <message>
        <source>Integrity</source>
        <translation>Integridad</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation>Cero KB</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the calendar year</source>
        <translation>%1$@ años desde el final del año natural</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the financial year (ends in %2$@) or of the calendar year, whichever is later</source>
        <translation>%1$@ años desde el final del ejercicio (que termina en %2$@) o del año natural, lo que ocurra más tarde</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the financial year, which ends in %2$@</source>
        <translation>%1$@ años desde el final del ejercicio, que termina en %2$@</translation>
    </message>
    <message>
        <source>Name only</source>
        <translation>Solo el nombre</translation>
    </message>
    <message>
        <source>Name and address</source>
        <translation>Nombre y dirección</translation>
    </message>
    <message>
        <source>Address only</source>
        <translation>Solo la dirección</translation>
    </message>
    <message>
        <source>(unknown sender)</source>
        <translation>(remitente desconocido)</translation>
    </message>
    <message>
        <source>Verifying the audit chain</source>
        <translation>Verificando la cadena de auditoría</translation>
    </message>
    <message>
        <source>Checking the seals</source>
        <translation>Comprobando los sellos</translation>
    </message>
    <message>
        <source>Re-hashing pack files</source>
        <translation>Recalculando las huellas de los archivos de paquete</translation>
    </message>
    <message>
        <source>Re-reading and re-hashing every message</source>
        <translation>Releyendo y recalculando la huella de cada mensaje</translation>
    </message>
    <message>
        <source>Control report</source>
        <translation>Informe de control</translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation>Comprobación de integridad</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Acerca de %1</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Versión %1 (%2)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>No archive</source>
        <translation>Ningún archivo</translation>
    </message>
    <message>
        <source>Open or create an archive to begin.</source>
        <translation>Abra o cree un archivo para empezar.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Cerrar ventana</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>%@ failed</source>
        <translation>%@ ha fallado</translation>
    </message>
    <message>
        <source>Changed in the archive summary</source>
        <translation>Cambiado en el resumen del archivo</translation>
    </message>
    <message>
        <source>Mail collected from now on uses %@</source>
        <translation>El correo recogido a partir de ahora usa %@</translation>
    </message>
    <message>
        <source>Converting the archive</source>
        <translation>Convirtiendo el archivo</translation>
    </message>
    <message>
        <source>%@ messages written to %@</source>
        <translation>%1$@ mensajes escritos en %2$@</translation>
    </message>
    <message>
        <source>The conversion was cancelled; nothing was written</source>
        <translation>La conversión se canceló; no se escribió nada</translation>
    </message>
    <message>
        <source>Could not create the archive</source>
        <translation>No se pudo crear el archivo</translation>
    </message>
    <message>
        <source>There is already something there</source>
        <translation>Ya hay algo ahí</translation>
    </message>
    <message>
        <source>An archive is a folder of its own, and %@ is in use. Choose another name, or move what is there out of the way first.</source>
        <translation>Un archivo es una carpeta propia, y %@ ya está en uso. Elija otro nombre o aparte primero lo que hay ahí.</translation>
    </message>
    <message>
        <source>Archive not found</source>
        <translation>Archivo no encontrado</translation>
    </message>
    <message>
        <source>The archive at %@ is no longer there. It has been removed from the recent archives.</source>
        <translation>El archivo de %@ ya no está. Se ha quitado de los archivos recientes.</translation>
    </message>
    <message>
        <source>Not a Vellumbox archive</source>
        <translation>No es un archivo de Vellumbox</translation>
    </message>
    <message>
        <source>%@ is not a Vellumbox archive. Choose a .vellumbox archive, or import this file into an archive instead.</source>
        <translation>%@ no es un archivo de Vellumbox. Elija un archivo .vellumbox o importe este fichero en un archivo.</translation>
    </message>
    <message>
        <source>Could not open the archive</source>
        <translation>No se pudo abrir el archivo</translation>
    </message>
    <message>
        <source>Opened %@ read-only — it is kept where nothing can be written</source>
        <translation>%@ abierto en solo lectura — está en un lugar donde no se puede escribir nada</translation>
    </message>
    <message>
        <source>Opened %@ read-only — a newer version of Vellumbox wrote it</source>
        <translation>%@ abierto en solo lectura — lo escribió una versión más reciente de Vellumbox</translation>
    </message>
    <message>
        <source>Open for writing in %@. Syncing, importing and anything else that writes is unavailable until it is closed there.</source>
        <translation>Abierto para escritura en %@. Sincronizar, importar y todo lo que escribe no está disponible hasta que se cierre allí.</translation>
    </message>
    <message>
        <source>This archive is kept where nothing can be written — a locked disk, a disk image opened read-only, or a folder without write permission. It can be read, searched, verified, printed and exported; nothing done here is recorded in its journal.</source>
        <translation>Este archivo está en un lugar donde no se puede escribir nada — un disco bloqueado, una imagen de disco abierta en solo lectura o una carpeta sin permiso de escritura. Se puede leer, buscar, verificar, imprimir y exportar; nada de lo que se haga aquí se registra en su diario.</translation>
    </message>
    <message>
        <source>A newer version of Vellumbox wrote this archive. This one can read it, but writing to it could lose what the newer version records.</source>
        <translation>Una versión más reciente de Vellumbox escribió este archivo. Esta puede leerlo, pero escribir en él podría perder lo que registra la versión más reciente.</translation>
    </message>
    <message>
        <source>Open for writing elsewhere.</source>
        <translation>Abierto para escritura en otro lugar.</translation>
    </message>
    <message>
        <source>A scheduled collection was asked for, but this archive is open for reading only</source>
        <translation>Se pidió una recogida programada, pero este archivo está abierto solo para lectura</translation>
    </message>
    <message>
        <source>Scheduled collection stored %@ new messages</source>
        <translation>La recogida programada guardó %@ mensajes nuevos</translation>
    </message>
    <message>
        <source>Scheduled collection: %@ of %@ accounts failed — see Accounts</source>
        <translation>Recogida programada: fallaron %1$@ de %2$@ cuentas — consulte Cuentas</translation>
    </message>
    <message>
        <source>Scheduled collection failed: %@</source>
        <translation>La recogida programada falló: %@</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>New Archive…</source>
        <translation>Archivo nuevo…</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Ventana nueva</translation>
    </message>
    <message>
        <source>New View of This Archive</source>
        <translation>Vista nueva de este archivo</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Abrir reciente</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimir…</translation>
    </message>
    <message>
        <source>A sorted, paginated document of the selected messages — or of everything this view shows — with each message&apos;s digest beside it</source>
        <translation>Un documento ordenado y paginado de los mensajes seleccionados —o de todo lo que muestra esta vista— con el resumen de cada mensaje al lado</translation>
    </message>
    <message>
        <source>Save as PDF or Text…</source>
        <translation>Guardar como PDF o texto…</translation>
    </message>
    <message>
        <source>Open Archive…</source>
        <translation>Abrir archivo…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>Hide Sidebar</source>
        <translation>Ocultar barra lateral</translation>
    </message>
    <message>
        <source>Show or Hide Toolbar</source>
        <translation>Mostrar u ocultar la barra de herramientas</translation>
    </message>
    <message>
        <source>Customize Toolbar…</source>
        <translation>Personalizar barra de herramientas…</translation>
    </message>
    <message>
        <source>&amp;Archive</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>Collect New Messages</source>
        <translation>Recoger mensajes nuevos</translation>
    </message>
    <message>
        <source>Add IMAP Account…</source>
        <translation>Añadir cuenta IMAP…</translation>
    </message>
    <message>
        <source>Import Local Mail…</source>
        <translation>Importar correo local…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportar…</translation>
    </message>
    <message>
        <source>Convert to Another Format…</source>
        <translation>Convertir a otro formato…</translation>
    </message>
    <message>
        <source>Verify Integrity</source>
        <translation>Verificar la integridad</translation>
    </message>
    <message>
        <source>Deep Verify (re-hash every message)</source>
        <translation>Verificación a fondo (recalcular cada resumen)</translation>
    </message>
    <message>
        <source>Seal Audit Chain Now</source>
        <translation>Sellar ahora la cadena de auditoría</translation>
    </message>
    <message>
        <source>Control Report…</source>
        <translation>Informe de control…</translation>
    </message>
    <message>
        <source>Run a control and write a dated report for signature (GeBüV Art. 10 Abs. 1)</source>
        <translation>Realizar un control y redactar un informe fechado para firmar (GeBüV art. 10 apdo. 1)</translation>
    </message>
    <message>
        <source>Find Gaps…</source>
        <translation>Buscar huecos…</translation>
    </message>
    <message>
        <source>Looks for mail the archive should hold and does not</source>
        <translation>Busca el correo que el archivo debería contener y no contiene</translation>
    </message>
    <message>
        <source>Rebuild Search Index</source>
        <translation>Reconstruir el índice de búsqueda</translation>
    </message>
    <message>
        <source>Import Keys from the Keyring…</source>
        <translation>Importar claves del llavero…</translation>
    </message>
    <message>
        <source>Only needed for archives created before keys moved into the archive bundle</source>
        <translation>Solo hace falta para archivos creados antes de que las claves pasaran al archivo</translation>
    </message>
    <message>
        <source>Rebuild Catalog from Pack Files…</source>
        <translation>Reconstruir el catálogo a partir de los ficheros de paquete…</translation>
    </message>
    <message>
        <source>Reconstructs the database from the messages themselves. Use it if the catalog is damaged.</source>
        <translation>Reconstruye la base de datos a partir de los propios mensajes. Úsalo si el catálogo está dañado.</translation>
    </message>
    <message>
        <source>Data Subject Request…</source>
        <translation>Solicitud del interesado…</translation>
    </message>
    <message>
        <source>Review and, on approval, erase everything involving one person</source>
        <translation>Revisar y, tras la aprobación, borrar todo lo que afecta a una persona</translation>
    </message>
    <message>
        <source>New Smart Folder…</source>
        <translation>Carpeta inteligente nueva…</translation>
    </message>
    <message>
        <source>Edit Smart Folder…</source>
        <translation>Editar carpeta inteligente…</translation>
    </message>
    <message>
        <source>Update All Smart Folder Counts</source>
        <translation>Actualizar todos los recuentos de las carpetas inteligentes</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>Ayuda de %1</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>Borrar menú</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Mostrar en el gestor de archivos</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copiar ruta</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Solo lectura</translation>
    </message>
    <message>
        <source>%1

Click to show the archive in the file manager.</source>
        <translation>%1

Haz clic para mostrar el archivo en el gestor de archivos.</translation>
    </message>
    <message>
        <source>manual disposal</source>
        <translation>eliminación manual</translation>
    </message>
    <message>
        <source>never deletes</source>
        <translation>nunca borra</translation>
    </message>
    <message>
        <source>%1 messages</source>
        <translation>%1 mensajes</translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>%1 ahorrados</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de herramientas</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Sync IMAP</source>
        <translation>Sincronizar IMAP</translation>
    </message>
    <message>
        <source>Collect new messages from an account already set up, or add one — the mailbox is opened read-only</source>
        <translation>Recoger los mensajes nuevos de una cuenta ya configurada, o añadir una — el buzón se abre solo para lectura</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Import into this archive from mbox, Maildir, Apple Mail, Thunderbird or .eml files</source>
        <translation>Importar a este archivo desde mbox, Maildir, Apple Mail, Thunderbird o ficheros .eml</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Export the whole archive or the current view, with an index an auditor can read</source>
        <translation>Exportar todo el archivo o la vista actual, con un índice que un auditor puede leer</translation>
    </message>
    <message>
        <source>Switch between the formatted message and its plain text. Remote content never loads.</source>
        <translation>Cambiar entre el mensaje con formato y su texto sin formato. El contenido remoto nunca se carga.</translation>
    </message>
    <message>
        <source>Formatted</source>
        <translation>Con formato</translation>
    </message>
    <message>
        <source>Plain Text</source>
        <translation>Texto sin formato</translation>
    </message>
    <message>
        <source>All Headers</source>
        <translation>Todas las cabeceras</translation>
    </message>
    <message>
        <source>Show every header exactly as received</source>
        <translation>Mostrar cada cabecera exactamente como se recibió</translation>
    </message>
    <message>
        <source>Save Message</source>
        <translation>Guardar mensaje</translation>
    </message>
    <message>
        <source>Save this one message as .eml, byte-for-byte as received</source>
        <translation>Guardar este mensaje como .eml, byte a byte tal como se recibió</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Borrar</translation>
    </message>
    <message>
        <source>Erase this message&apos;s content by destroying its key (GDPR Art. 17)</source>
        <translation>Borrar el contenido de este mensaje destruyendo su clave (RGPD art. 17)</translation>
    </message>
    <message>
        <source>Icon and Text</source>
        <translation>Icono y texto</translation>
    </message>
    <message>
        <source>Icon Only</source>
        <translation>Solo icono</translation>
    </message>
    <message>
        <source>Text Only</source>
        <translation>Solo texto</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>Presentación</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Añadir cuenta…</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Algo ha fallado</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Copy Details</source>
        <translation>Copiar detalles</translation>
    </message>
    <message>
        <source>What this means…</source>
        <translation>Qué significa…</translation>
    </message>
    <message>
        <source>the error</source>
        <translation>el error</translation>
    </message>
    <message>
        <source>Rebuild the catalog from the pack files?</source>
        <translation>¿Reconstruir el catálogo a partir de los ficheros de paquete?</translation>
    </message>
    <message>
        <source>The database is an index, not the record of truth: the messages, keys and legal holds all live outside it. Rebuilding reconstructs it from the pack files and keeps the current database alongside as catalog.sqlite.broken-&lt;date&gt;. Nothing is deleted, but on a large archive this takes a while.</source>
        <translation>La base de datos es un índice, no el registro que da fe: los mensajes, las claves y las retenciones legales están todos fuera de ella. La reconstrucción la rehace a partir de los ficheros de paquete y conserva la base actual al lado como catalog.sqlite.broken-&lt;fecha&gt;. No se borra nada, pero en un archivo grande tarda un rato.</translation>
    </message>
    <message>
        <source>Rebuild</source>
        <translation>Reconstruir</translation>
    </message>
    <message>
        <source>Rename tag</source>
        <translation>Cambiar el nombre de la etiqueta</translation>
    </message>
    <message>
        <source>The tag keeps its messages. The change is recorded in the audit chain.</source>
        <translation>La etiqueta conserva sus mensajes. El cambio queda registrado en la cadena de auditoría.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Cambiar nombre</translation>
    </message>
    <message>
        <source>Delete the tag “%1”?</source>
        <translation>¿Eliminar la etiqueta «%1»?</translation>
    </message>
    <message>
        <source>The tag is removed from every message that carries it. No message is deleted or altered, and the removal is recorded in the audit chain.</source>
        <translation>La etiqueta se quita de todos los mensajes que la llevan. No se borra ni altera ningún mensaje, y la eliminación queda registrada en la cadena de auditoría.</translation>
    </message>
    <message>
        <source>Delete Tag</source>
        <translation>Eliminar etiqueta</translation>
    </message>
    <message>
        <source>Rename account</source>
        <translation>Cambiar el nombre de la cuenta</translation>
    </message>
    <message>
        <source>The label only. Messages, mailboxes and history are untouched, and the change is recorded in the audit chain.</source>
        <translation>Solo la etiqueta. Los mensajes, los buzones y el historial no cambian, y el cambio queda registrado en la cadena de auditoría.</translation>
    </message>
    <message>
        <source>E-mail message (*.eml)</source>
        <translation>Mensaje de correo (*.eml)</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>%1 copiado</translation>
    </message>
    <message>
        <source>from:billing  subject:&quot;Rechnung&quot;  has:attachment  after:2023-01-01</source>
        <translation>from:billing  subject:&quot;Rechnung&quot;  has:attachment  after:2023-01-01</translation>
    </message>
    <message>
        <source>Search as You Type</source>
        <translation>Buscar mientras se escribe</translation>
    </message>
    <message>
        <source>No Recent Searches</source>
        <translation>No hay búsquedas recientes</translation>
    </message>
    <message>
        <source>Recent Searches</source>
        <translation>Búsquedas recientes</translation>
    </message>
    <message>
        <source>Clear Recent Searches</source>
        <translation>Borrar búsquedas recientes</translation>
    </message>
    <message>
        <source>%@%@ messages</source>
        <translation>%@%@ mensajes</translation>
    </message>
    <message>
        <source>full text</source>
        <translation>texto completo</translation>
    </message>
    <message>
        <source>%@: one message</source>
        <translation>%@: un mensaje</translation>
    </message>
    <message>
        <source>%@: %@ messages</source>
        <translation>%@: %@ mensajes</translation>
    </message>
    <message>
        <source>Tagged “%@”</source>
        <translation>Etiquetado «%@»</translation>
    </message>
    <message>
        <source>Tagged %@ messages “%@”</source>
        <translation>%@ mensajes etiquetados «%@»</translation>
    </message>
    <message>
        <source>Integrity check found problems</source>
        <translation>La comprobación de integridad encontró problemas</translation>
    </message>
    <message>
        <source>Everything checked is satisfied</source>
        <translation>Todo lo comprobado se cumple</translation>
    </message>
    <message>
        <source>Technically sound — one requirement still outstanding</source>
        <translation>Técnicamente correcto — queda un requisito pendiente</translation>
    </message>
    <message>
        <source>Technically sound — %@ requirements still outstanding</source>
        <translation>Técnicamente correcto — quedan %@ requisitos pendientes</translation>
    </message>
    <message>
        <source>Deep integrity check</source>
        <translation>Comprobación de integridad a fondo</translation>
    </message>
    <message>
        <source>Rebuilding the search index</source>
        <translation>Reconstruyendo el índice de búsqueda</translation>
    </message>
    <message>
        <source>Rebuilding the catalog from the pack files</source>
        <translation>Reconstruyendo el catálogo a partir de los archivos de paquetes</translation>
    </message>
    <message>
        <source>No private temporary folder could be made for printing.</source>
        <translation>No se pudo crear una carpeta temporal privada para imprimir.</translation>
    </message>
    <message>
        <source>Correspondence</source>
        <translation>Correspondencia</translation>
    </message>
    <message>
        <source>Preparing the document</source>
        <translation>Preparando el documento</translation>
    </message>
    <message>
        <source>The retention review failed: %@</source>
        <translation>La revisión de conservación falló: %@</translation>
    </message>
    <message>
        <source>Nothing has passed its retention period</source>
        <translation>Nada ha superado su período de conservación</translation>
    </message>
    <message>
        <source>%@ past their period</source>
        <translation>%@ fuera de su período</translation>
    </message>
    <message>
        <source>, %@ held back by a legal hold</source>
        <translation>, %@ retenidos por una retención legal</translation>
    </message>
    <message>
        <source>Reviewed — %@</source>
        <translation>Revisado — %@</translation>
    </message>
    <message>
        <source>Working out keep-until dates</source>
        <translation>Calculando las fechas de conservación</translation>
    </message>
    <message>
        <source>Keep-until dates worked out again: %@ moved. Nothing was deleted.</source>
        <translation>Fechas de conservación recalculadas: %@ movidas. No se eliminó nada.</translation>
    </message>
    <message>
        <source>Re-applying retention rules</source>
        <translation>Volviendo a aplicar las reglas de conservación</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Texto sin formato</translation>
    </message>
    <message>
        <source>Save as PDF or Text</source>
        <translation>Guardar como PDF o texto</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>%@ was cancelled; nothing was changed</source>
        <translation>%@ se canceló; no se cambió nada</translation>
    </message>
</context>
</TS>
