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
    <message numerus="yes">
        <source>%1$@ years from the end of the calendar year</source>
        <translation>
            <numerusform>%1$@ año desde el final del año natural</numerusform>
            <numerusform>%1$@ años desde el final del año natural</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ years from the end of the financial year (ends in %2$@) or of the calendar year, whichever is later</source>
        <translation>
            <numerusform>%1$@ año desde el final del ejercicio (que termina en %2$@) o del año natural, lo que ocurra más tarde</numerusform>
            <numerusform>%1$@ años desde el final del ejercicio (que termina en %2$@) o del año natural, lo que ocurra más tarde</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ years from the end of the financial year, which ends in %2$@</source>
        <translation>
            <numerusform>%1$@ año desde el final del ejercicio, que termina en %2$@</numerusform>
            <numerusform>%1$@ años desde el final del ejercicio, que termina en %2$@</numerusform>
        </translation>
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
        <translation>&amp;Fichero</translation>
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
        <source>; this archive’s journal was found cut when it was opened, which both journals record</source>
        <translation>; el registro de este archivo se encontró recortado al abrirlo, lo que recogen ambos registros</translation>
    </message>
    <message>
        <source>Converting the archive</source>
        <translation>Convirtiendo el archivo</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages written to %@</source>
        <translation>
            <numerusform>%1$@ mensaje escrito en %2$@</numerusform>
            <numerusform>%1$@ mensajes escritos en %2$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %@ could not be carried</source>
        <translation>
            <numerusform>, %@ no se pudo trasladar</numerusform>
            <numerusform>, %@ no se pudieron trasladar</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ messages could not be read or stored and are not in %@. The conversion is recorded in the audit journals of both archives with them counted as failed.</source>
        <translation>
            <numerusform>%@ mensaje no se pudo leer ni guardar y no está en %@. La conversión consta en los registros de auditoría de ambos archivos, donde figura como fallido.</numerusform>
            <numerusform>%@ mensajes no se pudieron leer ni guardar y no están en %@. La conversión consta en los registros de auditoría de ambos archivos, donde figuran como fallidos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Message %@ “%@” &lt;%@&gt;: %@</source>
        <translation>Mensaje %@ «%@» &lt;%@&gt;: %@</translation>
    </message>
    <message>
        <source>Message %@ “%@”: %@</source>
        <translation>Mensaje %@ «%@»: %@</translation>
    </message>
    <message>
        <source>Some messages could not be carried</source>
        <translation>Algunos mensajes no se pudieron trasladar</translation>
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
        <source>Nothing exists at %@. Check the path, or choose the archive with File ▸ Open Archive…</source>
        <translation>No existe nada en %@. Compruebe la ruta, o elija el archivo con Fichero ▸ Abrir archivo…</translation>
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
    <message numerus="yes">
        <source>Scheduled collection stored %@ new messages</source>
        <translation>
            <numerusform>La recogida programada guardó %@ mensaje nuevo</numerusform>
            <numerusform>La recogida programada guardó %@ mensajes nuevos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Scheduled collection: %@ of %@ accounts failed — see Accounts</source>
        <translation>
            <numerusform>Recogida programada: falló %1$@ de %2$@ cuenta — consulte Cuentas</numerusform>
            <numerusform>Recogida programada: fallaron %1$@ de %2$@ cuentas — consulte Cuentas</numerusform>
        </translation>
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
        <source>Open Archive</source>
        <translation>Abrir archivo</translation>
    </message>
    <message>
        <source>Choose a .vellumbox archive</source>
        <translation>Elija un archivo .vellumbox</translation>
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
        <source>Retention Review…</source>
        <translation>Revisión de la conservación…</translation>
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
        <source>A rebuild of this archive&apos;s search index did not finish: the index lacks messages, and searches find only those indexed so far.</source>
        <translation>La reconstrucción del índice de búsqueda de este archivo no terminó: al índice le faltan mensajes y las búsquedas solo encuentran los indexados hasta ahora.</translation>
    </message>
    <message>
        <source>The search index of this archive was written by an earlier version: searches may miss messages that hold a word in another spelling, and a quoted phrase may find messages whose words are not side by side.</source>
        <translation>El índice de búsqueda de este archivo lo escribió una versión anterior: las búsquedas pueden pasar por alto mensajes que contienen una palabra con otra grafía, y una frase entre comillas puede encontrar mensajes cuyas palabras no están juntas.</translation>
    </message>
    <message>
        <source>This version&apos;s SQLite cannot use the search index of this archive: searches look only at the subject, participants and preview of each message.</source>
        <translation>La versión de SQLite de este programa no puede usar el índice de búsqueda de este archivo: las búsquedas solo miran el asunto, los participantes y la vista previa de cada mensaje.</translation>
    </message>
    <message>
        <source>Choose Archive ▸ Rebuild Search Index to bring it up to date; the messages themselves are not touched.</source>
        <translation>Elija Archivo ▸ Reconstruir el índice de búsqueda para actualizarlo; los mensajes en sí no se tocan.</translation>
    </message>
    <message>
        <source>Open the archive for writing and choose Archive ▸ Rebuild Search Index to bring it up to date.</source>
        <translation>Abra el archivo para escritura y elija Archivo ▸ Reconstruir el índice de búsqueda para actualizarlo.</translation>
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
        <source>Merge Key Store Backup…</source>
        <translation>Fusionar una copia de seguridad del almacén de claves…</translation>
    </message>
    <message>
        <source>Adds the content keys a backup of keys/content-keys.sqlite holds that the archive lacks; replaces none</source>
        <translation>Añade las claves de contenido que una copia de seguridad de keys/content-keys.sqlite contiene y que faltan en el archivo; no sustituye ninguna</translation>
    </message>
    <message>
        <source>Merge Key Store Backup</source>
        <translation>Fusionar una copia de seguridad del almacén de claves</translation>
    </message>
    <message>
        <source>Key store (content-keys.sqlite*);;All files (*)</source>
        <translation>Almacén de claves (content-keys.sqlite*);;Todos los ficheros (*)</translation>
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
    <message numerus="yes">
        <source>%1 messages</source>
        <translation>
            <numerusform>%1 mensaje</numerusform>
            <numerusform>%1 mensajes</numerusform>
        </translation>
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
        <source>The audit journal is not the one this archive&apos;s catalog and seals last saw: the rebuild keeps every message and legal hold that only the journal&apos;s other entries would erase or release, and names them; it gives up what the catalog and newer seals showed beyond the journal.</source>
        <translation>El registro de auditoría no es el que el catálogo y los sellos de este archivo vieron por última vez: la reconstrucción conserva cada mensaje y cada retención legal que solo las otras entradas del registro borrarían o levantarían, y los nombra; renuncia a lo que el catálogo y los sellos más recientes mostraban más allá del registro.</translation>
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
        <source>full text</source>
        <translation>texto completo</translation>
    </message>
    <message>
        <source>searching the messages indexed so far</source>
        <translation>buscando en los mensajes indexados hasta ahora</translation>
    </message>
    <message>
        <source>an earlier version&apos;s search index: some spellings are missed</source>
        <translation>índice de búsqueda de una versión anterior: se pasan por alto algunas grafías</translation>
    </message>
    <message>
        <source>no full-text index: only subject, participants and preview are searched</source>
        <translation>sin índice de texto completo: solo se buscan asunto, participantes y vista previa</translation>
    </message>
    <message>
        <source>Searched in the full-text index: the subject, the participants, the first 1,048,576 characters of each message&apos;s text and the first 4,194,304 bytes of its attachments&apos; text (1,048,576 of one attachment). Words beyond these are not found.</source>
        <translation>Búsqueda en el índice de texto completo: el asunto, los participantes, los primeros 1.048.576 caracteres del texto de cada mensaje y los primeros 4.194.304 bytes del texto de sus adjuntos (1.048.576 de un solo adjunto). Las palabras más allá no se encuentran.</translation>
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
        <source>No archive open</source>
        <translation>No hay ningún archivo abierto</translation>
    </message>
    <message>
        <source>An archive holds your mail in compressed, tamper-evident storage with a signed audit chain.</source>
        <translation>Un archivo guarda su correo comprimido y a prueba de manipulaciones, con una cadena de auditoría firmada.</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Recientes</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Biblioteca</translation>
    </message>
    <message>
        <source>All Mail</source>
        <translation>Todo el correo</translation>
    </message>
    <message>
        <source>With Attachments</source>
        <translation>Con adjuntos</translation>
    </message>
    <message>
        <source>Senders</source>
        <translation>Remitentes</translation>
    </message>
    <message>
        <source>Duplicate Files</source>
        <translation>Archivos duplicados</translation>
    </message>
    <message>
        <source>Viewing</source>
        <translation>Viendo</translation>
    </message>
    <message>
        <source>Smart Folders</source>
        <translation>Carpetas inteligentes</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>hace un momento</translation>
    </message>
    <message>
        <source>Counted %1; the archive has changed since</source>
        <translation>Contado %1; el archivo ha cambiado desde entonces</translation>
    </message>
    <message>
        <source>Counted %1</source>
        <translation>Contado %1</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>Nueva…</translation>
    </message>
    <message>
        <source>%1 › %2</source>
        <translation>%1 › %2</translation>
    </message>
    <message>
        <source>Years</source>
        <translation>Años</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>Audit Log</source>
        <translation>Registro de auditoría</translation>
    </message>
    <message>
        <source>Legal Holds</source>
        <translation>Retenciones legales</translation>
    </message>
    <message>
        <source>Retention</source>
        <translation>Conservación</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Cuentas</translation>
    </message>
    <message>
        <source>Edit this smart folder</source>
        <translation>Editar esta carpeta inteligente</translation>
    </message>
    <message>
        <source>Show All Mail from This Account</source>
        <translation>Mostrar todo el correo de esta cuenta</translation>
    </message>
    <message>
        <source>Export This Account…</source>
        <translation>Exportar esta cuenta…</translation>
    </message>
    <message>
        <source>New Smart Folder from This Account…</source>
        <translation>Carpeta inteligente nueva a partir de esta cuenta…</translation>
    </message>
    <message>
        <source>Rename Account…</source>
        <translation>Cambiar el nombre de la cuenta…</translation>
    </message>
    <message>
        <source>%1 messages in %2 mailboxes</source>
        <translation>%1 mensajes en %2 buzones</translation>
    </message>
    <message>
        <source>Export This Mailbox…</source>
        <translation>Exportar este buzón…</translation>
    </message>
    <message>
        <source>Copy Mailbox Path</source>
        <translation>Copiar la ruta del buzón</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Editar…</translation>
    </message>
    <message>
        <source>Update Count</source>
        <translation>Actualizar recuento</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source>Export These Messages…</source>
        <translation>Exportar estos mensajes…</translation>
    </message>
    <message>
        <source>Copy Rules</source>
        <translation>Copiar reglas</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>One message</source>
        <translation>Un mensaje</translation>
    </message>
    <message>
        <source> — count is out of date</source>
        <translation> — el recuento está desactualizado</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Cambiar nombre…</translation>
    </message>
    <message>
        <source>New Smart Folder from This Tag…</source>
        <translation>Carpeta inteligente nueva a partir de esta etiqueta…</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Coincidir con</translation>
    </message>
    <message>
        <source>of the following</source>
        <translation>de las siguientes</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regla</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>A nested group, for combining an “any” inside an “all”</source>
        <translation>Un grupo anidado, para combinar un «any» dentro de un «all»</translation>
    </message>
    <message>
        <source>Choose one that is already in this archive</source>
        <translation>Elegir uno que ya esté en este archivo</translation>
    </message>
    <message>
        <source>Smart Folder</source>
        <translation>Carpeta inteligente</translation>
    </message>
    <message>
        <source>Choose an icon</source>
        <translation>Elegir un icono</translation>
    </message>
    <message>
        <source>Smart folder name</source>
        <translation>Nombre de la carpeta inteligente</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Crear</translation>
    </message>
    <message>
        <source>Add a rule to see how many messages match</source>
        <translation>Añada una regla para ver cuántos mensajes coinciden</translation>
    </message>
    <message>
        <source>One message matches</source>
        <translation>Coincide un mensaje</translation>
    </message>
    <message>
        <source>%1 messages match</source>
        <translation>Coinciden %1 mensajes</translation>
    </message>
    <message>
        <source>Renamed the account to “%@”</source>
        <translation>Cuenta renombrada a «%@»</translation>
    </message>
    <message>
        <source>No duplicate accounts found</source>
        <translation>No se encontraron cuentas duplicadas</translation>
    </message>
    <message>
        <source>Merged one duplicate account — no message was changed</source>
        <translation>Se fusionó una cuenta duplicada — no se modificó ningún mensaje</translation>
    </message>
    <message>
        <source>Merged %lld duplicate accounts — no message was changed</source>
        <translation>Se fusionaron %lld cuentas duplicadas — no se modificó ningún mensaje</translation>
    </message>
    <message>
        <source>Removed the account “%@”</source>
        <translation>Cuenta «%@» eliminada</translation>
    </message>
    <message numerus="yes">
        <source>No longer collecting “%@” — its %@ messages stay</source>
        <translation>
            <numerusform>«%1$@» ya no se recoge — su %2$@ mensaje se conserva</numerusform>
            <numerusform>«%1$@» ya no se recoge — sus %2$@ mensajes se conservan</numerusform>
        </translation>
    </message>
    <message>
        <source>Archive is open read-only</source>
        <translation>El archivo está abierto solo para lectura</translation>
    </message>
    <message>
        <source>Syncing %@</source>
        <translation>Recogiendo %@</translation>
    </message>
    <message>
        <source>Collection cancelled before anything was collected</source>
        <translation>Recogida cancelada antes de recoger nada</translation>
    </message>
    <message>
        <source>No saved sign-in for this account.</source>
        <translation>No hay ningún inicio de sesión guardado para esta cuenta.</translation>
    </message>
    <message>
        <source>Restoring to %@</source>
        <translation>Restaurando en %@</translation>
    </message>
    <message>
        <source>Restored %@ to %@</source>
        <translation>%1$@ restaurados en %2$@</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ failed</source>
        <translation>%1$@ restaurados en %2$@, %3$@ fallidos</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ already there</source>
        <translation>%1$@ restaurados en %2$@, %3$@ ya presentes</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ already there, %@ failed</source>
        <translation>%1$@ restaurados en %2$@, %3$@ ya presentes, %4$@ fallidos</translation>
    </message>
    <message>
        <source>Automatic collection is off for this copy. The job on this computer collects the copy at %@ and was left as it is.</source>
        <translation>La recogida automática está desactivada para esta copia. La tarea de este ordenador recoge la copia en %@ y se ha dejado como estaba.</translation>
    </message>
    <message>
        <source>The scheduled job on this computer collects another copy of this archive, at %@, so it was not started from here. Applying the schedule here moves the job to this copy, and that one stops being collected.</source>
        <translation>La tarea programada de este ordenador recoge otra copia de este archivo, en %@, así que no se inició desde aquí. Al aplicar la programación aquí, la tarea pasa a esta copia y la otra deja de recogerse.</translation>
    </message>
    <message>
        <source>The scheduled job could not be started. Apply the schedule again to reinstall it.</source>
        <translation>No se pudo iniciar la tarea programada. Vuelva a aplicar la programación para reinstalarla.</translation>
    </message>
    <message>
        <source>Checking saved sign-ins</source>
        <translation>Comprobando los inicios de sesión guardados</translation>
    </message>
    <message>
        <source>Still not readable: %@</source>
        <translation>Siguen sin poder leerse: %@</translation>
    </message>
    <message>
        <source>Permission was given for now, but an unattended run still cannot read the sign-ins. Have the login keyring unlocked when you sign in to the computer.</source>
        <translation>Se dio permiso por ahora, pero una ejecución desatendida sigue sin poder leer los inicios de sesión. Haga que el llavero de sesión se desbloquee al iniciar sesión en el ordenador.</translation>
    </message>
    <message>
        <source>%@ sign-ins can be read — scheduled collection will work</source>
        <translation>Se pueden leer %@ inicios de sesión — la recogida programada funcionará</translation>
    </message>
    <message>
        <source>Automatic collection</source>
        <translation>Recogida automática</translation>
    </message>
    <message>
        <source>Restore to the mail server</source>
        <translation>Restaurar en el servidor de correo</translation>
    </message>
    <message>
        <source>The messages are appended to a mailbox on the server, with their original date. Mail programs using the account will show them at the next refresh. Nothing in the archive changes.</source>
        <translation>Los mensajes se añaden a un buzón del servidor, con su fecha original. Los programas de correo que usan la cuenta los mostrarán en la próxima actualización. En el archivo no cambia nada.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurar</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Mensajes</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Mailbox</source>
        <translation>Buzón</translation>
    </message>
    <message>
        <source>Asking the server which mailboxes it has…</source>
        <translation>Preguntando al servidor qué buzones tiene…</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>Ponerlos en</translation>
    </message>
    <message>
        <source>No mailboxes yet. The server is asked when this opens; if nothing appeared, the sign-in for this account no longer works.</source>
        <translation>Todavía no hay buzones. Se pregunta al servidor al abrir esto; si no apareció nada, el inicio de sesión de esta cuenta ya no funciona.</translation>
    </message>
    <message>
        <source>The copy is recorded where it lands, so the next collection leaves it alone. A server that does not report the number it gave the message is the exception: then the copy comes back on the next collection, and is recognised as the same message only if the server hands it back exactly as it went in.</source>
        <translation>La copia se registra donde llega, así que la próxima recogida no la toca. La excepción es un servidor que no informa del número que dio al mensaje: entonces la copia vuelve en la siguiente recogida y solo se reconoce como el mismo mensaje si el servidor la devuelve exactamente como entró.</translation>
    </message>
    <message>
        <source>A restore is recorded in the audit chain for each message, with the server and the mailbox it went to.</source>
        <translation>Una restauración se registra en la cadena de auditoría para cada mensaje, con el servidor y el buzón al que fue.</translation>
    </message>
    <message>
        <source>Messages the mailbox already holds (the same Message-ID, or the same size without one) are left out: restored twice, they are there once.</source>
        <translation>Los mensajes que el buzón ya contiene (mismo Message-ID o, sin él, mismo tamaño) se omiten: restaurados dos veces, queda una sola copia.</translation>
    </message>
    <message>
        <source>Collect new mail automatically</source>
        <translation>Recoger el correo nuevo automáticamente</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semana</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Cada</translation>
    </message>
    <message>
        <source>At</source>
        <translation>A las</translation>
    </message>
    <message>
        <source>On</source>
        <translation>El</translation>
    </message>
    <message>
        <source>The collection runs on this computer whether or not Vellumbox is open, and a run that was missed while the computer was asleep or off happens once it is back. Sign-ins that can only be read with you present cannot be used unattended.</source>
        <translation>La recogida se ejecuta en este ordenador esté o no abierto Vellumbox, y una ejecución perdida mientras el ordenador estaba en reposo o apagado se hace en cuanto vuelve. Los inicios de sesión que solo pueden leerse con usted presente no pueden usarse de forma desatendida.</translation>
    </message>
    <message>
        <source>This archive is open for reading only, because another program has it. The schedule cannot be changed from here.</source>
        <translation>Este archivo está abierto solo para lectura porque otro programa lo tiene. La programación no se puede cambiar desde aquí.</translation>
    </message>
    <message>
        <source>Grant keyring access…</source>
        <translation>Permitir el acceso al llavero…</translation>
    </message>
    <message>
        <source>Read each saved sign-in now, so the keyring asks while you are here rather than during a scheduled run</source>
        <translation>Leer ahora cada inicio de sesión guardado, para que el llavero pregunte mientras usted está aquí y no durante una ejecución programada</translation>
    </message>
    <message>
        <source>Has not run yet.</source>
        <translation>Aún no se ha ejecutado.</translation>
    </message>
    <message>
        <source>How this works…</source>
        <translation>Cómo funciona…</translation>
    </message>
    <message>
        <source>Not applied yet</source>
        <translation>Aún no aplicado</translation>
    </message>
    <message>
        <source>Run Now</source>
        <translation>Ejecutar ahora</translation>
    </message>
    <message>
        <source>Start the scheduled collection right away, the way the timer would</source>
        <translation>Iniciar ya la recogida programada, como lo haría el temporizador</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>every hour</source>
        <translation>cada hora</translation>
    </message>
    <message>
        <source>every day at %1</source>
        <translation>cada día a las %1</translation>
    </message>
    <message>
        <source>every %1 at %2</source>
        <translation>cada %1 a las %2</translation>
    </message>
    <message>
        <source>The job on this computer collects another copy of this archive, at %1, so this copy is not collected and “Run Now” is not available here. Applying the schedule here moves the job to this copy, and that one stops being collected.</source>
        <translation>La tarea de este ordenador recoge otra copia de este archivo, en %1, así que esta copia no se recoge y «Ejecutar ahora» no está disponible aquí. Al aplicar la programación aquí, la tarea pasa a esta copia y la otra deja de recogerse.</translation>
    </message>
    <message>
        <source>The schedule is set in the archive, but this computer has no job for it yet. Apply to create one.</source>
        <translation>La programación está fijada en el archivo, pero este ordenador aún no tiene una tarea para ella. Aplíquela para crear una.</translation>
    </message>
    <message>
        <source>The job exists but the timer is not active. Apply again to start it.</source>
        <translation>La tarea existe, pero el temporizador no está activo. Vuelva a aplicar para iniciarlo.</translation>
    </message>
    <message>
        <source>Scheduled on this computer — </source>
        <translation>Programada en este ordenador — </translation>
    </message>
    <message>
        <source>Last run %1 — succeeded</source>
        <translation>Última ejecución %1 — correcta</translation>
    </message>
    <message>
        <source>Last run %1 — failed</source>
        <translation>Última ejecución %1 — fallida</translation>
    </message>
    <message>
        <source> Messages</source>
        <translation> mensajes</translation>
    </message>
    <message>
        <source>%1 messages selected</source>
        <translation>%1 mensajes seleccionados</translation>
    </message>
    <message>
        <source>Show All Mail with %1</source>
        <translation>Mostrar todo el correo con %1</translation>
    </message>
    <message>
        <source>Show This Conversation</source>
        <translation>Mostrar esta conversación</translation>
    </message>
    <message>
        <source>Tag%1</source>
        <translation>Etiquetas para:%1</translation>
    </message>
    <message>
        <source>Restore%1 to the Mail Server…</source>
        <translation>Restaurar en el servidor de correo:%1…</translation>
    </message>
    <message>
        <source>Restore to the Mail Server…</source>
        <translation>Restaurar en el servidor de correo…</translation>
    </message>
    <message>
        <source>Print%1…</source>
        <translation>Imprimir:%1…</translation>
    </message>
    <message>
        <source>Save%1 as .eml…</source>
        <translation>Guardar como .eml:%1…</translation>
    </message>
    <message>
        <source>Save as .eml…</source>
        <translation>Guardar como .eml…</translation>
    </message>
    <message>
        <source>Export%1…</source>
        <translation>Exportar:%1…</translation>
    </message>
    <message>
        <source>Copy Subjects</source>
        <translation>Copiar los asuntos</translation>
    </message>
    <message>
        <source>Copy Subject</source>
        <translation>Copiar el asunto</translation>
    </message>
    <message>
        <source>Copy Message-IDs</source>
        <translation>Copiar los Message-ID</translation>
    </message>
    <message>
        <source>Copy Message-ID</source>
        <translation>Copiar el Message-ID</translation>
    </message>
    <message>
        <source>Copy SHA-256 Digests</source>
        <translation>Copiar los resúmenes SHA-256</translation>
    </message>
    <message>
        <source>Copy SHA-256</source>
        <translation>Copiar SHA-256</translation>
    </message>
    <message>
        <source>Copy Sender Address</source>
        <translation>Copiar la dirección del remitente</translation>
    </message>
    <message>
        <source>Place a Legal Hold…</source>
        <translation>Aplicar una retención legal…</translation>
    </message>
    <message>
        <source>Erase This Message…</source>
        <translation>Borrar este mensaje…</translation>
    </message>
    <message>
        <source>New Tag…</source>
        <translation>Nueva etiqueta…</translation>
    </message>
    <message>
        <source>Choose where to save %1 messages</source>
        <translation>Elija dónde guardar %1 mensajes</translation>
    </message>
    <message>
        <source>Save Here</source>
        <translation>Guardar aquí</translation>
    </message>
    <message>
        <source>Nothing matches this view.</source>
        <translation>Nada coincide con esta vista.</translation>
    </message>
    <message>
        <source>%1%2 · %3 ms</source>
        <translation>%1%2 · %3 ms</translation>
    </message>
    <message>
        <source>edited %1</source>
        <translation>editada %1</translation>
    </message>
    <message>
        <source>Add a note</source>
        <translation>Añadir una nota</translation>
    </message>
    <message>
        <source>Annotations</source>
        <translation>Anotaciones</translation>
    </message>
    <message>
        <source>Tags and notes are stored beside the message, never in it — the archived bytes and their digest stay exactly as received. Adding, changing or removing one is recorded in the audit chain with who did it and when.</source>
        <translation>Las etiquetas y las notas se guardan junto al mensaje, nunca dentro de él: los bytes archivados y su resumen quedan exactamente como se recibieron. Añadir, cambiar o quitar una queda registrado en la cadena de auditoría con quién lo hizo y cuándo.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Seleccionar todo</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Copiar imagen</translation>
    </message>
    <message>
        <source>Copy Image Address</source>
        <translation>Copiar dirección de la imagen</translation>
    </message>
    <message>
        <source>the note</source>
        <translation>la nota</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Size of the message as received</source>
        <translation>Tamaño del mensaje tal como se recibió</translation>
    </message>
    <message>
        <source>%1, and one other mailbox</source>
        <translation>%1 y otro buzón</translation>
    </message>
    <message>
        <source>%1, and %2 other mailboxes</source>
        <translation>%1 y otros %2 buzones</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Marcado</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Respondido</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Borrador</translation>
    </message>
    <message>
        <source>Marked for deletion on the server</source>
        <translation>Marcado para eliminar en el servidor</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>No leído</translation>
    </message>
    <message>
        <source>erased</source>
        <translation>borrado</translation>
    </message>
    <message>
        <source>Remove this tag from the message</source>
        <translation>Quitar esta etiqueta del mensaje</translation>
    </message>
    <message>
        <source>Show Everything Tagged “%1”</source>
        <translation>Mostrar todo lo etiquetado «%1»</translation>
    </message>
    <message>
        <source>Remove from This Message</source>
        <translation>Quitar de este mensaje</translation>
    </message>
    <message>
        <source>Tags are the archive&apos;s own words about a message, kept apart from the flags the mail server gave it. Applying and removing one is recorded in the audit chain.</source>
        <translation>Las etiquetas son las palabras propias del archivo sobre un mensaje, separadas de las marcas del servidor de correo. Aplicarlas y quitarlas queda registrado en la cadena de auditoría.</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Existing</source>
        <translation>Existentes</translation>
    </message>
    <message>
        <source>Tag name</source>
        <translation>Nombre de la etiqueta</translation>
    </message>
    <message>
        <source>New tag</source>
        <translation>Nueva etiqueta</translation>
    </message>
    <message>
        <source>A tag is the archive&apos;s own word about a message — a matter, a case, a disclosure — kept apart from the flags the mail server gave it. Applying one is recorded in the audit chain.</source>
        <translation>Una etiqueta es la palabra propia del archivo sobre un mensaje —un asunto, un caso, una divulgación—, separada de las marcas del servidor de correo. Aplicarla queda registrado en la cadena de auditoría.</translation>
    </message>
    <message>
        <source>Add Tag</source>
        <translation>Añadir etiqueta</translation>
    </message>
    <message>
        <source>Tag %1 Messages</source>
        <translation>Etiquetar %1 mensajes</translation>
    </message>
    <message>
        <source>Orchard matter, disclosed March 2026, …</source>
        <translation>Asunto Orchard, divulgado marzo 2026, …</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>A tag with this name already exists; the messages will be added to it.</source>
        <translation>Ya existe una etiqueta con este nombre; los mensajes se añadirán a ella.</translation>
    </message>
    <message>
        <source>(no subject)</source>
        <translation>(sin asunto)</translation>
    </message>
    <message>
        <source>%@ of %@ original</source>
        <translation>%1$@ de %2$@ originales</translation>
    </message>
    <message>
        <source>%@ message</source>
        <translation>%@ del mensaje</translation>
    </message>
    <message>
        <source>%@ in one attachment</source>
        <translation>%@ en un adjunto</translation>
    </message>
    <message>
        <source>%@ in %@ attachments</source>
        <translation>%1$@ en %2$@ adjuntos</translation>
    </message>
    <message>
        <source>(%@ shared with other messages)</source>
        <translation>(%@ compartidos con otros mensajes)</translation>
    </message>
    <message>
        <source>one remote image</source>
        <translation>una imagen remota</translation>
    </message>
    <message>
        <source>%@ remote images</source>
        <translation>%@ imágenes remotas</translation>
    </message>
    <message>
        <source>one tracking pixel</source>
        <translation>un píxel de seguimiento</translation>
    </message>
    <message>
        <source>%@ tracking pixels</source>
        <translation>%@ píxeles de seguimiento</translation>
    </message>
    <message>
        <source>one other reference</source>
        <translation>otra referencia</translation>
    </message>
    <message>
        <source>%@ other references</source>
        <translation>%@ referencias más</translation>
    </message>
    <message>
        <source>%@ remote references</source>
        <translation>%@ referencias remotas</translation>
    </message>
    <message>
        <source>Not loaded: %@</source>
        <translation>No cargado: %@</translation>
    </message>
    <message>
        <source>%@ — keep until %@</source>
        <translation>%1$@ — conservar hasta el %2$@</translation>
    </message>
    <message>
        <source>%@ until %@</source>
        <translation>%1$@ hasta el %2$@</translation>
    </message>
    <message numerus="yes">
        <source>%@ years from the end of the financial year on %@, so kept until %@</source>
        <translation>
            <numerusform>%1$@ año desde el cierre del ejercicio el %2$@, por tanto conservado hasta el %3$@</numerusform>
            <numerusform>%1$@ años desde el cierre del ejercicio el %2$@, por tanto conservado hasta el %3$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ years from the end of the calendar year %@, so kept until %@</source>
        <translation>
            <numerusform>%1$@ año desde el final del año natural %2$@, por tanto conservado hasta el %3$@</numerusform>
            <numerusform>%1$@ años desde el final del año natural %2$@, por tanto conservado hasta el %3$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ years, so kept until %@</source>
        <translation>
            <numerusform>%1$@ año, por tanto conservado hasta el %2$@</numerusform>
            <numerusform>%1$@ años, por tanto conservado hasta el %2$@</numerusform>
        </translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Almacenado</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archivado</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <translation>Buzones</translation>
    </message>
    <message>
        <source>Previously</source>
        <translation>Anteriormente</translation>
    </message>
    <message>
        <source>Marked deleted</source>
        <translation>Marcado como eliminado</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Leído</translation>
    </message>
    <message>
        <source>%@ in %@</source>
        <translation>%1$@ en %2$@</translation>
    </message>
    <message>
        <source>No subject</source>
        <translation>Sin asunto</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>Leyendo %1…</translation>
    </message>
    <message>
        <source>Create or open an archive to begin.</source>
        <translation>Cree o abra un archivo para empezar.</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 está vacío</translation>
    </message>
    <message>
        <source>Bring mail in and it will be stored compressed, searchable, and byte-for-byte as received.</source>
        <translation>Traiga correo y se guardará comprimido, con búsqueda y byte a byte tal como se recibió.</translation>
    </message>
    <message>
        <source>Sync an IMAP Account…</source>
        <translation>Sincronizar una cuenta IMAP…</translation>
    </message>
    <message>
        <source>The mailbox is opened read-only — nothing on the server changes.</source>
        <translation>El buzón se abre en solo lectura: nada cambia en el servidor.</translation>
    </message>
    <message>
        <source>No message selected</source>
        <translation>Ningún mensaje seleccionado</translation>
    </message>
    <message>
        <source>Pick a message to read it.</source>
        <translation>Elija un mensaje para leerlo.</translation>
    </message>
    <message>
        <source>Show all mail with %1</source>
        <translation>Mostrar todo el correo con %1</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>Copiar dirección</translation>
    </message>
    <message>
        <source>Export This Correspondence…</source>
        <translation>Exportar esta correspondencia…</translation>
    </message>
    <message>
        <source>Data Subject Request for %1…</source>
        <translation>Solicitud del interesado para %1…</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 más</translation>
    </message>
    <message>
        <source>Provenance</source>
        <translation>Procedencia</translation>
    </message>
    <message>
        <source>Show the archive record: hash, stored size, retention, mailboxes</source>
        <translation>Mostrar el registro del archivo: hash, tamaño almacenado, conservación, buzones</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ocultar</translation>
    </message>
    <message>
        <source>Show host</source>
        <translation>Mostrar host</translation>
    </message>
    <message>
        <source>Show %1 hosts</source>
        <translation>Mostrar %1 hosts</translation>
    </message>
    <message>
        <source>Erase this message permanently?</source>
        <translation>¿Borrar este mensaje definitivamente?</translation>
    </message>
    <message>
        <source>The content key is destroyed, which makes the message body unrecoverable. The pack bytes and the audit chain stay untouched, so the archive&apos;s integrity proof still holds. Reason recorded: %1</source>
        <translation>La clave del contenido se destruye, lo que hace irrecuperable el cuerpo del mensaje. Los bytes de los paquetes y la cadena de auditoría quedan intactos, así que la prueba de integridad del archivo sigue siendo válida. Motivo registrado: %1</translation>
    </message>
    <message>
        <source>Erase content</source>
        <translation>Borrar contenido</translation>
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
        <source>Merging the key store backup</source>
        <translation>Fusionando la copia de seguridad del almacén de claves</translation>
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
        <source>The printed pages could not be written to %1.</source>
        <translation>No se pudieron escribir las páginas impresas en %1.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>%@ was cancelled; nothing was changed</source>
        <translation>%@ se canceló; no se cambió nada</translation>
    </message>
    <message numerus="yes">
        <source>Exported %@ messages to %@</source>
        <translation>
            <numerusform>%@ mensaje exportado a %@</numerusform>
            <numerusform>%@ mensajes exportados a %@</numerusform>
        </translation>
    </message>
    <message>
        <source>Building a portable export</source>
        <translation>Creando una exportación portátil</translation>
    </message>
    <message>
        <source>Writing the .zip</source>
        <translation>Escribiendo el .zip</translation>
    </message>
    <message>
        <source>Exporting messages</source>
        <translation>Exportando mensajes</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>Exportando</translation>
    </message>
    <message>
        <source>, %@ could not be exported</source>
        <translation>, %@ no se pudieron exportar</translation>
    </message>
    <message>
        <source>, attachment files that could not be read: %@</source>
        <translation>, archivos adjuntos no legibles: %@</translation>
    </message>
    <message>
        <source>, %@ not mail (see Settings ▸ General)</source>
        <translation>, %@ no son correo (ver Ajustes ▸ General)</translation>
    </message>
    <message>
        <source>, %@ not imported</source>
        <translation>, %@ sin importar</translation>
    </message>
    <message>
        <source>, %@ attachments left out</source>
        <translation>, %@ adjuntos omitidos</translation>
    </message>
    <message>
        <source>, %@ stored without all their parts or addresses listed</source>
        <translation>, %@ guardados sin enumerar todas sus partes o direcciones</translation>
    </message>
    <message numerus="yes">
        <source>%@ could not be read or stored and are not in the archive. The import is recorded in the audit journal with them counted as failed.</source>
        <translation>
            <numerusform>%@ mensaje no se pudo leer ni guardar y no está en el archivo. La importación consta en el registro de auditoría, donde figura como fallido.</numerusform>
            <numerusform>%@ no se pudieron leer ni guardar y no están en el archivo. La importación consta en el registro de auditoría, donde figuran como fallidos.</numerusform>
        </translation>
    </message>
    <message>
        <source>Importing %@</source>
        <translation>Importando %@</translation>
    </message>
    <message>
        <source>Some messages were not imported</source>
        <translation>Algunos mensajes no se importaron</translation>
    </message>
    <message>
        <source>Attachments left out of stored messages: %@. Each message names the ones it lacks in an X-Vellumbox-Missing-Attachment header field.</source>
        <translation>Adjuntos omitidos de mensajes guardados: %@. Cada mensaje nombra los que le faltan en un campo de encabezado X-Vellumbox-Missing-Attachment.</translation>
    </message>
    <message>
        <source>Files set aside as not mail: %@. They are not in the archive; to archive them as they are, turn on “Archive files that are not mail” in Settings ▸ General and import the source again.</source>
        <translation>Ficheros dejados aparte por no ser correo: %@. No están en el archivo; para archivarlos tal como son, active «Archivar los ficheros que no son correo» en Configuración ▸ General e importe de nuevo el origen.</translation>
    </message>
    <message>
        <source>Some attachments were left out</source>
        <translation>Se omitieron algunos adjuntos</translation>
    </message>
    <message>
        <source>Some files were set aside</source>
        <translation>Algunos ficheros se dejaron aparte</translation>
    </message>
    <message>
        <source>Messages and attachments</source>
        <translation>Mensajes y adjuntos</translation>
    </message>
    <message>
        <source>Database and search index</source>
        <translation>Base de datos e índice de búsqueda</translation>
    </message>
    <message>
        <source>Audit chain and seals</source>
        <translation>Cadena de auditoría y sellos</translation>
    </message>
    <message>
        <source>Content keys</source>
        <translation>Claves de contenido</translation>
    </message>
    <message>
        <source>Everything else</source>
        <translation>Todo lo demás</translation>
    </message>
    <message>
        <source>The manifest, dictionaries and anything else at the top level of the archive.</source>
        <translation>El manifiesto, los diccionarios y todo lo demás en el nivel superior del archivo.</translation>
    </message>
    <message>
        <source>The per-message content keys. Losing these loses the messages, whatever else survives.</source>
        <translation>Las claves de contenido de cada mensaje. Perderlas es perder los mensajes, sobreviva lo que sobreviva.</translation>
    </message>
    <message>
        <source>The audit journal and the signed seals — the evidence that nothing has been altered. Not rebuildable, and the thing an auditor asks for.</source>
        <translation>El registro de auditoría y los sellos firmados — la prueba de que nada se ha alterado. No reconstruibles, y lo que pide un auditor.</translation>
    </message>
    <message>
        <source>The database and the full-text index that make search instant. Rebuildable from the pack files.</source>
        <translation>La base de datos y el índice de texto completo que hacen instantánea la búsqueda. Reconstruibles a partir de los archivos de paquete.</translation>
    </message>
    <message>
        <source>The messages and attachments themselves, compressed and content-addressed. This is the archive; everything else can be rebuilt from it.</source>
        <translation>Los mensajes y los adjuntos en sí, comprimidos y direccionados por su contenido. Esto es el archivo; todo lo demás puede reconstruirse a partir de él.</translation>
    </message>
    <message>
        <source>Nothing is stored yet.</source>
        <translation>Todavía no hay nada guardado.</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Adjuntos</translation>
    </message>
    <message>
        <source>Deduplicated blobs</source>
        <translation>Blobs deduplicados</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Ahorrado</translation>
    </message>
    <message>
        <source>Space saved</source>
        <translation>Espacio ahorrado</translation>
    </message>
    <message>
        <source>Pack files</source>
        <translation>Archivos pack</translation>
    </message>
    <message>
        <source>Erased</source>
        <translation>Borrados</translation>
    </message>
    <message>
        <source>One mailbox is listed under more than one name</source>
        <translation>Un buzón figura con más de un nombre</translation>
    </message>
    <message>
        <source>%1 mailboxes are listed under more than one name</source>
        <translation>%1 buzones figuran con más de un nombre</translation>
    </message>
    <message>
        <source>Same server and user. Merging combines the listings; no message is added, removed or altered.</source>
        <translation>Mismo servidor y usuario. Fusionar combina las entradas; ningún mensaje se añade, se quita ni se altera.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Fusionar</translation>
    </message>
    <message>
        <source>Sign-in expired</source>
        <translation>Inicio de sesión caducado</translation>
    </message>
    <message>
        <source>Sign In Again…</source>
        <translation>Volver a iniciar sesión…</translation>
    </message>
    <message>
        <source>synced %1</source>
        <translation>sincronizado %1</translation>
    </message>
    <message>
        <source>Edit Connection…</source>
        <translation>Editar conexión…</translation>
    </message>
    <message>
        <source>Copy Source Path</source>
        <translation>Copiar ruta de origen</translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation>Quitar…</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Almacenamiento</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compresión</translation>
    </message>
    <message>
        <source>Applies to mail collected from now on. What is already stored keeps the compression it was written with — a pack is sealed and its digest is in the audit chain, so recompressing it would mean rewriting evidence.</source>
        <translation>Se aplica al correo recogido a partir de ahora. Lo ya guardado conserva la compresión con la que se escribió: un pack está sellado y su huella está en la cadena de auditoría, así que recomprimirlo sería reescribir una prueba.</translation>
    </message>
    <message>
        <source>Internet resources for %1</source>
        <translation>Recursos de Internet para %1</translation>
    </message>
    <message>
        <source>Whether opening a message in this archive may fetch anything from other servers. Every archive starts on Standard, the app&apos;s own setting; what is set here instead is recorded in this archive&apos;s audit chain.</source>
        <translation>Si abrir un mensaje de este archivo puede descargar algo de otros servidores. Todo archivo empieza en Estándar, el ajuste de la app; lo que se fije aquí en su lugar queda registrado en la cadena de auditoría de este archivo.</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>En disco</translation>
    </message>
    <message>
        <source>What the file manager shows for this folder. &quot;Stored&quot; above counts the messages and attachments alone.</source>
        <translation>Lo que el gestor de archivos muestra para esta carpeta. &quot;Guardado&quot; arriba cuenta solo los mensajes y los adjuntos.</translation>
    </message>
    <message>
        <source>rebuildable</source>
        <translation>reconstruible</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Attachments by type</source>
        <translation>Adjuntos por tipo</translation>
    </message>
    <message>
        <source>one file</source>
        <translation>un archivo</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 archivos</translation>
    </message>
    <message>
        <source>Stop collecting this account?</source>
        <translation>¿Dejar de recoger esta cuenta?</translation>
    </message>
    <message>
        <source>Stop Collecting</source>
        <translation>Dejar de recoger</translation>
    </message>
    <message>
        <source>%1 messages were collected under “%2” and all of them stay, with their mailboxes and their history — deleting archived mail is disposal, which is a different act with its own approval. What goes is the connection: the saved settings, the password in the keyring and any provider sign-in. Nothing will be collected from it again until it is set up afresh.</source>
        <translation>Se recogieron %1 mensajes bajo «%2» y todos se quedan, con sus buzones y su historial: borrar correo archivado es una eliminación, un acto distinto con su propia aprobación. Lo que desaparece es la conexión: los ajustes guardados, la contraseña del llavero y cualquier inicio de sesión en el proveedor. No se recogerá nada más de ella hasta que se configure de nuevo.</translation>
    </message>
    <message>
        <source>Remove this account?</source>
        <translation>¿Quitar esta cuenta?</translation>
    </message>
    <message>
        <source>Nothing was ever collected under “%1”, so the entry goes and nothing else changes. The saved password and any provider sign-in are removed from this computer.</source>
        <translation>Nunca se recogió nada bajo «%1», así que la entrada desaparece y nada más cambia. La contraseña guardada y cualquier inicio de sesión en el proveedor se quitan de este ordenador.</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Acciones</translation>
    </message>
    <message>
        <source>Search Everywhere for This Address</source>
        <translation>Buscar esta dirección en todas partes</translation>
    </message>
    <message>
        <source>Place a Legal Hold on This Correspondence…</source>
        <translation>Aplicar una retención legal a esta correspondencia…</translation>
    </message>
    <message>
        <source>%1 files · %2 saved</source>
        <translation>%1 archivos · %2 ahorrados</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>No file appears twice</source>
        <translation>Ningún archivo aparece dos veces</translation>
    </message>
    <message>
        <source>Every attachment in this archive is unique so far.</source>
        <translation>Hasta ahora cada adjunto de este archivo es único.</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>%1× </source>
        <translation>%1× </translation>
    </message>
    <message>
        <source>saves %1</source>
        <translation>ahorra %1</translation>
    </message>
    <message>
        <source>%1 appears in</source>
        <translation>%1 aparece en</translation>
    </message>
    <message>
        <source>Show Messages Carrying This File</source>
        <translation>Mostrar los mensajes que llevan este archivo</translation>
    </message>
    <message>
        <source>Search for This File Name</source>
        <translation>Buscar este nombre de archivo</translation>
    </message>
    <message>
        <source>File names</source>
        <translation>Nombres de archivo</translation>
    </message>
    <message>
        <source>Date and subject</source>
        <translation>Fecha y asunto</translation>
    </message>
    <message>
        <source>Date, time and subject</source>
        <translation>Fecha, hora y asunto</translation>
    </message>
    <message>
        <source>Number and hash</source>
        <translation>Número y hash</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Personalizado…</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Patrón</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Ejemplo</translation>
    </message>
    <message>
        <source>Every message would be named the same. They will not overwrite each other — the second becomes “(2)” — but nothing in the name says which is which.</source>
        <translation>Todos los mensajes se llamarían igual. No se sobrescribirán —el segundo pasa a ser «(2)»—, pero nada en el nombre dice cuál es cuál.</translation>
    </message>
    <message>
        <source>Placeholders: %1</source>
        <translation>Marcadores: %1</translation>
    </message>
    <message>
        <source>Placeholders</source>
        <translation>Marcadores</translation>
    </message>
    <message>
        <source>Year, four digits</source>
        <translation>Año, cuatro cifras</translation>
    </message>
    <message>
        <source>Month, 01–12</source>
        <translation>Mes, 01–12</translation>
    </message>
    <message>
        <source>Day, 01–31</source>
        <translation>Día, 01–31</translation>
    </message>
    <message>
        <source>Hour, 00–23</source>
        <translation>Hora, 00–23</translation>
    </message>
    <message>
        <source>Minute, 00–59</source>
        <translation>Minuto, 00–59</translation>
    </message>
    <message>
        <source>Second, 00–59</source>
        <translation>Segundo, 00–59</translation>
    </message>
    <message>
        <source>Subject, as received</source>
        <translation>Asunto, tal como se recibió</translation>
    </message>
    <message>
        <source>Sender&apos;s address</source>
        <translation>Dirección del remitente</translation>
    </message>
    <message>
        <source>First recipient&apos;s address</source>
        <translation>Dirección del primer destinatario</translation>
    </message>
    <message>
        <source>Mailbox the message was filed in</source>
        <translation>Buzón en el que estaba archivado el mensaje</translation>
    </message>
    <message>
        <source>First 16 characters of the message&apos;s hash</source>
        <translation>Los primeros 16 caracteres del resumen del mensaje</translation>
    </message>
    <message>
        <source>Position in this export, from 1</source>
        <translation>Posición en esta exportación, desde 1</translation>
    </message>
    <message>
        <source>Two messages that would take the same name are numbered rather than replaced, so nothing exported is lost to a name it shares.</source>
        <translation>Dos mensajes que tomarían el mismo nombre se numeran en lugar de reemplazarse, así nada exportado se pierde por compartir un nombre.</translation>
    </message>
    <message>
        <source>Show All Mail with This Contact</source>
        <translation>Mostrar todo el correo con este contacto</translation>
    </message>
    <message>
        <source>Only Messages They Sent</source>
        <translation>Solo los mensajes que envió</translation>
    </message>
    <message>
        <source>Convert to Another Format</source>
        <translation>Convertir a otro formato</translation>
    </message>
    <message>
        <source>Writes a second archive holding the same mail, compressed the way you choose. The original is read and not changed — its compression cannot be, because its packs are sealed and their digests are in the audit chain.</source>
        <translation>Escribe un segundo archivo con el mismo correo, comprimido como elijas. El original se lee y no se cambia: su compresión no puede cambiarse, porque sus packs están sellados y sus huellas están en la cadena de auditoría.</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>New archive</source>
        <translation>Archivo nuevo</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Elegir…</translation>
    </message>
    <message>
        <source>Store records as</source>
        <translation>Guardar los registros como</translation>
    </message>
    <message>
        <source>What comes across</source>
        <translation>Lo que se traslada</translation>
    </message>
    <message>
        <source>Every message, byte for byte — the digests are unchanged, so the two archives can be compared record by record</source>
        <translation>Cada mensaje, byte a byte: las huellas no cambian, así que los dos archivos pueden compararse registro a registro</translation>
    </message>
    <message>
        <source>Accounts, mailboxes and which mailboxes each message was in</source>
        <translation>Cuentas, buzones y en qué buzones estaba cada mensaje</translation>
    </message>
    <message>
        <source>Tags, notes and legal holds</source>
        <translation>Etiquetas, notas y retenciones legales</translation>
    </message>
    <message>
        <source>The original&apos;s journal and seals, kept whole inside the new archive as evidence of where its contents came from</source>
        <translation>El registro y los sellos del original, conservados íntegros en el archivo nuevo como prueba de la procedencia de su contenido</translation>
    </message>
    <message>
        <source>The original&apos;s audit chain is not continued in the copy. A chain is a sequence of entries hashed onto each other; carrying it over would be claiming that things which happened in one archive happened in the other. The new archive starts its own, and its first entries say what it was made from and at which chain head.</source>
        <translation>La cadena de auditoría del original no continúa en la copia. Una cadena es una sucesión de entradas encadenadas por hash; trasladarla sería afirmar que lo que ocurrió en un archivo ocurrió en el otro. El archivo nuevo empieza la suya, y sus primeras entradas dicen de qué se hizo y en qué cabeza de cadena.</translation>
    </message>
    <message>
        <source>Where should the converted archive go?</source>
        <translation>¿Dónde debe ir el archivo convertido?</translation>
    </message>
    <message>
        <source>No location chosen</source>
        <translation>Ninguna ubicación elegida</translation>
    </message>
    <message>
        <source>Messages are written out byte-for-byte as received, with an index an examiner can read without this app.</source>
        <translation>Los mensajes se escriben byte a byte tal como se recibieron, con un índice que un examinador puede leer sin esta app.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formato</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Imágenes</translation>
    </message>
    <message>
        <source>Include them</source>
        <translation>Incluirlas</translation>
    </message>
    <message>
        <source>Leave them out</source>
        <translation>Omitirlas</translation>
    </message>
    <message>
        <source>Include them, and fetch what the message links to</source>
        <translation>Incluirlas y descargar lo que enlaza el mensaje</translation>
    </message>
    <message>
        <source>Drawing each message will reach the servers it links to. A tracking pixel in ten-year-old mail then reports that the message was rendered, when, and from which address — and a picture that is no longer there simply will not appear. The export is recorded in the journal as having done this.</source>
        <translation>Dibujar cada mensaje contactará con los servidores a los que enlaza. Un píxel de seguimiento en un correo de hace diez años informa entonces de que el mensaje se mostró, cuándo y desde qué dirección, y una imagen que ya no existe simplemente no aparecerá. El registro de auditoría deja constancia de que la exportación lo hizo.</translation>
    </message>
    <message>
        <source>Pictures in the message</source>
        <translation>Imágenes del mensaje</translation>
    </message>
    <message>
        <source>A signature block, a scanned receipt, the chart a paragraph refers to — kept, they are part of what the message said. Left out, the files are a fraction of the size, which is what a binder of four thousand messages usually wants. Either way nothing is fetched: only the pictures the message itself carried are drawn.</source>
        <translation>Un bloque de firma, un recibo escaneado, el gráfico al que remite un párrafo: conservados, forman parte de lo que decía el mensaje. Omitidos, los archivos ocupan una fracción, que es lo que suele querer una carpeta de cuatro mil mensajes. En ambos casos no se descarga nada: solo se dibujan las imágenes que llevaba el propio mensaje.</translation>
    </message>
    <message>
        <source>Embed attachments in the PDFs</source>
        <translation>Incrustar los adjuntos en los PDF</translation>
    </message>
    <message>
        <source>The attachments become part of the PDF: clicking an attachment&apos;s name in the message header opens it, and PDF viewers with an attachments list show them there too. Each PDF grows by the size of its attachments.</source>
        <translation>Los adjuntos pasan a formar parte del PDF: al hacer clic en el nombre de un adjunto en la cabecera del mensaje se abre, y los visores de PDF con lista de adjuntos también los muestran ahí. Cada PDF crece en el tamaño de sus adjuntos.</translation>
    </message>
    <message>
        <source>Portable HTML</source>
        <translation>HTML portátil</translation>
    </message>
    <message>
        <source>Title shown in the viewer</source>
        <translation>Título que muestra el visor</translation>
    </message>
    <message>
        <source>Include attachment files</source>
        <translation>Incluir los archivos adjuntos</translation>
    </message>
    <message>
        <source>Inline up to %1 MB of message text</source>
        <translation>Incluir hasta %1 MB de texto de los mensajes</translation>
    </message>
    <message>
        <source>Also written: reimport-manifest.json, for putting the messages back on an IMAP server with their mailboxes, flags and delivery times.</source>
        <translation>También se escribe reimport-manifest.json, para devolver los mensajes a un servidor IMAP con sus buzones, marcas y horas de entrega.</translation>
    </message>
    <message>
        <source>Best for exports up to a few thousand messages: the page carries its text and its search index inside it.</source>
        <translation>Ideal para exportaciones de hasta unos miles de mensajes: la página lleva dentro su texto y su índice de búsqueda.</translation>
    </message>
    <message>
        <source>Also write a .zip for sending</source>
        <translation>Escribir también un .zip para enviar</translation>
    </message>
    <message>
        <source>The folder is what you open; the .zip is what you send. A .sha256 is written beside it, so whoever receives it can check that what arrived is what left.</source>
        <translation>La carpeta es lo que abres; el .zip es lo que envías. Al lado se escribe un .sha256, para que quien lo reciba compruebe que lo que llegó es lo que salió.</translation>
    </message>
    <message>
        <source>Evidence</source>
        <translation>Pruebas</translation>
    </message>
    <message>
        <source>Include the compliance report, audit journal and seals</source>
        <translation>Incluir el informe de cumplimiento, el registro de auditoría y los sellos</translation>
    </message>
    <message>
        <source>The export folder gets README.txt explaining how to verify the hash chain and the Ed25519 seals with standard tools.</source>
        <translation>La carpeta de exportación recibe un README.txt que explica cómo verificar la cadena de hash y los sellos Ed25519 con herramientas estándar.</translation>
    </message>
    <message numerus="yes">
        <source>The %1 selected</source>
        <translation>
            <numerusform>El %1 seleccionado</numerusform>
            <numerusform>Los %1 seleccionados</numerusform>
        </translation>
    </message>
    <message>
        <source>What this view shows (%1)</source>
        <translation>Lo que muestra esta vista (%1)</translation>
    </message>
    <message>
        <source>The whole archive (%1)</source>
        <translation>Todo el archivo (%1)</translation>
    </message>
    <message>
        <source>Export Here</source>
        <translation>Exportar aquí</translation>
    </message>
    <message>
        <source>No destination chosen</source>
        <translation>Ningún destino elegido</translation>
    </message>
    <message>
        <source>mbox file</source>
        <translation>Archivo mbox</translation>
    </message>
    <message>
        <source>Apple Mail store</source>
        <translation>Almacén de Apple Mail</translation>
    </message>
    <message>
        <source>Apple Mail .mbox package</source>
        <translation>Paquete .mbox de Apple Mail</translation>
    </message>
    <message>
        <source>Folder of messages</source>
        <translation>Carpeta de mensajes</translation>
    </message>
    <message>
        <source>Single message</source>
        <translation>Mensaje suelto</translation>
    </message>
    <message>
        <source>MH folder</source>
        <translation>Carpeta MH</translation>
    </message>
    <message>
        <source>Thunderbird profile</source>
        <translation>Perfil de Thunderbird</translation>
    </message>
    <message>
        <source>Folder of mbox files</source>
        <translation>Carpeta de archivos mbox</translation>
    </message>
    <message>
        <source>Vellumbox portable export</source>
        <translation>Exportación portátil de Vellumbox</translation>
    </message>
    <message>
        <source>Outlook for Mac archive</source>
        <translation>Archivo de Outlook para Mac</translation>
    </message>
    <message>
        <source>Outlook data file (PST or OST)</source>
        <translation>Archivo de datos de Outlook (PST u OST)</translation>
    </message>
    <message>
        <source>Outlook message</source>
        <translation>Mensaje de Outlook</translation>
    </message>
    <message>
        <source>Folder of Outlook messages</source>
        <translation>Carpeta de mensajes de Outlook</translation>
    </message>
    <message>
        <source>Unrecognised</source>
        <translation>No reconocido</translation>
    </message>
    <message>
        <source>%1 cannot be read: its permissions do not allow it. They can be checked in the file manager under Properties ▸ Permissions.</source>
        <translation>%1 no se puede leer: sus permisos no lo permiten. Pueden comprobarse en el gestor de archivos en Propiedades ▸ Permisos.</translation>
    </message>
    <message>
        <source>Vellumbox may not read %1. Choose the folder yourself in the Open panel, or allow access to it and check again.</source>
        <translation>Vellumbox no puede leer %1. Elige tú la carpeta en el panel Abrir, o permite el acceso y vuelve a comprobarlo.</translation>
    </message>
    <message>
        <source>Import Local Mail</source>
        <translation>Importar correo local</translation>
    </message>
    <message>
        <source>mbox, Maildir, Apple Mail, Thunderbird profiles, MH folders, Outlook archives (.olm, .pst, .ost) and loose .eml files are all recognised automatically.</source>
        <translation>mbox, Maildir, Apple Mail, perfiles de Thunderbird, carpetas MH, archivos de Outlook (.olm, .pst, .ost) y archivos .eml sueltos se reconocen todos automáticamente.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>Detectado</translation>
    </message>
    <message>
        <source>Nothing recognisable here. Point at an mbox file, a Maildir, or a folder of messages.</source>
        <translation>Aquí no hay nada reconocible. Señala un archivo mbox, un Maildir o una carpeta de mensajes.</translation>
    </message>
    <message>
        <source>Use the Apple Mail store in ~/Library/Mail</source>
        <translation>Usar el almacén de Apple Mail en ~/Library/Mail</translation>
    </message>
    <message>
        <source>Choose the folder myself</source>
        <translation>Elegir yo la carpeta</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Comprobar de nuevo</translation>
    </message>
    <message>
        <source>Outlook stores keep fields, not messages. What is imported is rebuilt from them — faithfully, with the original headers wherever Outlook kept them — and is marked as a rendering in the archive and in every compliance report. Where the mailbox itself is still reachable, collecting from the server gives the originals.</source>
        <translation>Los almacenes de Outlook guardan campos, no mensajes. Lo que se importa se reconstruye a partir de ellos —fielmente, con las cabeceras originales donde Outlook las conservó— y se marca como una representación en el archivo y en cada informe de cumplimiento. Donde el buzón aún sea accesible, recogerlo del servidor da los originales.</translation>
    </message>
    <message>
        <source>Classification</source>
        <translation>Clasificación</translation>
    </message>
    <message>
        <source>Account label</source>
        <translation>Etiqueta de la cuenta</translation>
    </message>
    <message>
        <source>Retention class</source>
        <translation>Clase de conservación</translation>
    </message>
    <message>
        <source>No Apple Mail store found in ~/Library/Mail on this computer.</source>
        <translation>No se encontró ningún almacén de Apple Mail en ~/Library/Mail en este ordenador.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Seleccionar</translation>
    </message>
    <message>
        <source>Nothing chosen</source>
        <translation>Nada elegido</translation>
    </message>
    <message>
        <source>counting…</source>
        <translation>contando…</translation>
    </message>
    <message>
        <source>looking…</source>
        <translation>buscando…</translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation>Archivo nuevo</translation>
    </message>
    <message>
        <source>An archive stores mail in compressed, tamper-evident pack files with a signed audit chain.</source>
        <translation>Un archivo guarda el correo en archivos pack comprimidos y a prueba de manipulación, con una cadena de auditoría firmada.</translation>
    </message>
    <message>
        <source>Regimes this archive must satisfy</source>
        <translation>Normativas que este archivo debe cumplir</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Efecto</translation>
    </message>
    <message>
        <source>Where should the archive live?</source>
        <translation>¿Dónde debe estar el archivo?</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Configuración…</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>General</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lectura</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Sincronización</translation>
    </message>
    <message>
        <source>New Archives</source>
        <translation>Nuevos archivos</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>The rest of the interface changes on the next launch.</source>
        <translation>El resto de la interfaz cambia en el próximo inicio.</translation>
    </message>
    <message>
        <source>Relaunch Now</source>
        <translation>Reiniciar ahora</translation>
    </message>
    <message>
        <source>A job is still running</source>
        <translation>Todavía hay una tarea en curso</translation>
    </message>
    <message>
        <source>Relaunching stops it now. What it has finished stays in the archive, and a stopped import is recorded as cancelled; you can start it again afterwards.</source>
        <translation>Reiniciar la detiene ahora. Lo que ya ha terminado permanece en el archivo, y una importación detenida queda registrada como cancelada; puede iniciarla de nuevo después.</translation>
    </message>
    <message>
        <source>On launch</source>
        <translation>Al iniciar</translation>
    </message>
    <message>
        <source>Open the most recent archive at launch</source>
        <translation>Abrir el último archivo usado al iniciar</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importación</translation>
    </message>
    <message>
        <source>Archive files that are not mail</source>
        <translation>Archivar los ficheros que no son correo</translation>
    </message>
    <message>
        <source>A folder handed over for archiving often has more in it than mail: a PDF, a photo, a note. Left off, those are counted and named in the import report instead of being archived as messages with no sender and no date. Turned on, they are archived exactly as they are, which is what you want when nothing may be left behind.</source>
        <translation>Una carpeta entregada para archivar suele contener algo más que correo: un PDF, una foto, una nota. Con esta opción desactivada, esos ficheros se cuentan y se nombran en el informe de importación en lugar de archivarse como mensajes sin remitente ni fecha. Con ella activada, se archivan exactamente tal como son, que es lo que conviene cuando no puede quedar nada fuera.</translation>
    </message>
    <message>
        <source>Where new archives go</source>
        <translation>Ubicación de los nuevos archivos</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Ask each time</source>
        <translation>Preguntar cada vez</translation>
    </message>
    <message>
        <source>Use This Folder</source>
        <translation>Usar esta carpeta</translation>
    </message>
    <message>
        <source>An archive grows to the size of the mail it holds. Put it somewhere with room, and somewhere that is backed up — the archive is the record, and this app does not keep a second copy.</source>
        <translation>Un archivo crece hasta ocupar lo mismo que el correo que contiene. Guárdelo en un lugar con espacio suficiente y que esté incluido en las copias de seguridad: el archivo es el registro oficial y esta aplicación no guarda una segunda copia.</translation>
    </message>
    <message>
        <source>People in lists</source>
        <translation>Personas en las listas</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>A display name is chosen by the sender, so it is neither unique nor reliable — two firms can both appear as “Buchhaltung”, and a name can be anyone&apos;s. Showing the address as well is what lets someone tell them apart.</source>
        <translation>El nombre visible lo elige el remitente, así que no es único ni fiable: dos empresas pueden aparecer ambas como «Buchhaltung», y un nombre puede pertenecer a cualquiera. Mostrar también la dirección es lo que permite distinguirlas.</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>Search as you type</source>
        <translation>Buscar mientras se escribe</translation>
    </message>
    <message>
        <source>On a very large archive this runs a query on every keystroke. Turn it off and searches run when you press Return.</source>
        <translation>En un archivo muy grande, se ejecuta una consulta con cada pulsación de tecla. Si se desactiva, la búsqueda se ejecuta al pulsar Intro.</translation>
    </message>
    <message>
        <source>Messages per page</source>
        <translation>Mensajes por página</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Tamaño del texto</translation>
    </message>
    <message>
        <source>Sample at this size</source>
        <translation>Muestra con este tamaño</translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>Show file details beside attachment previews</source>
        <translation>Mostrar los detalles del fichero junto a las vistas previas de los adjuntos</translation>
    </message>
    <message>
        <source>The standard for every archive: a new archive starts with it and follows it until its own settings say otherwise. An archive kept under GDPR or SEC 17a-4 does not follow it — there, reaching the internet has to be authorised by name in the archive itself.</source>
        <translation>El valor predeterminado para todos los archivos: un archivo nuevo empieza con él y lo sigue hasta que su propia configuración indique otra cosa. Un archivo llevado conforme al RGPD o a la SEC 17a-4 no lo sigue; en ese caso, el acceso a Internet debe autorizarse de forma nominativa en el propio archivo.</translation>
    </message>
    <message>
        <source>Load remote images, styles and fonts in messages</source>
        <translation>Cargar imágenes, estilos y fuentes remotos en los mensajes</translation>
    </message>
    <message>
        <source>Nearly all marketing mail carries a tracking pixel, so with this on, reading an archived message becomes visible to its sender — years after it arrived. Scripts, frames and forms stay blocked either way.</source>
        <translation>Casi todo el correo comercial lleva un píxel de seguimiento, así que, con esta opción activada, la lectura de un mensaje archivado se vuelve visible para su remitente, incluso años después de su llegada. Los scripts, marcos y formularios siguen bloqueados en cualquier caso.</translation>
    </message>
    <message>
        <source>Open links in messages</source>
        <translation>Abrir los enlaces de los mensajes</translation>
    </message>
    <message>
        <source>Links open in your browser, never inside the reading pane. A link in archived mail is as likely to be a phishing attempt as anything else.</source>
        <translation>Los enlaces se abren en su navegador, nunca dentro del panel de lectura. Un enlace en un correo archivado puede ser un intento de phishing con la misma probabilidad que cualquier otra cosa.</translation>
    </message>
    <message>
        <source>Sender pictures</source>
        <translation>Imágenes de remitentes</translation>
    </message>
    <message>
        <source>Gravatar — the picture a sender registered for their address</source>
        <translation>Gravatar — la imagen que un remitente ha registrado para su dirección</translation>
    </message>
    <message>
        <source>BIMI — the logo a sender&apos;s domain publishes</source>
        <translation>BIMI — el logotipo que publica el dominio de un remitente</translation>
    </message>
    <message>
        <source>Both ask a third party about a correspondent: Gravatar receives a hash of the address, and BIMI fetches the logo from the sender&apos;s own server, which tells that sender the message was opened.</source>
        <translation>Ambos consultan a un tercero sobre un interlocutor: Gravatar recibe un hash de la dirección y BIMI descarga el logotipo del propio servidor del remitente, lo que le indica a ese remitente que el mensaje se ha abierto.</translation>
    </message>
    <message>
        <source>What a new account starts with</source>
        <translation>Valores iniciales de una cuenta nueva</translation>
    </message>
    <message>
        <source>Skip these mailboxes</source>
        <translation>Omitir estos buzones</translation>
    </message>
    <message>
        <source>Include Junk and Spam by default</source>
        <translation>Incluir Junk y Spam de forma predeterminada</translation>
    </message>
    <message>
        <source>A genuine message that landed in Junk is exactly the one an incomplete archive would be judged on. Left off by default because most Junk is not correspondence — but it is one tick, and the mailbox picker always shows the folder.</source>
        <translation>Un mensaje auténtico que acabó en Junk es justo aquel por el que se juzgaría un archivo incompleto. Desactivado de forma predeterminada porque la mayor parte de Junk no es correspondencia; pero basta con marcar una casilla, y el selector de buzones siempre muestra la carpeta.</translation>
    </message>
    <message>
        <source>Fetching</source>
        <translation>Descarga</translation>
    </message>
    <message>
        <source>Messages per batch</source>
        <translation>Mensajes por lote</translation>
    </message>
    <message>
        <source>Larger batches are faster on a good connection and lose more work when one drops.</source>
        <translation>Los lotes más grandes son más rápidos con una buena conexión, pero se pierde más trabajo si esta se corta.</translation>
    </message>
    <message>
        <source>Mailbox moves</source>
        <translation>Movimientos entre buzones</translation>
    </message>
    <message>
        <source>Notice when messages leave a mailbox</source>
        <translation>Detectar cuándo salen mensajes de un buzón</translation>
    </message>
    <message>
        <source>Mail gets filed and moved. With this on, each sync asks the server which messages a mailbox holds now, so the mailbox listing matches it. Nothing is removed from the archive — a message that moved keeps its history, and the reading pane shows where it used to be.</source>
        <translation>El correo se clasifica y se mueve. Con esta opción activada, cada sincronización pregunta al servidor qué mensajes contiene ahora un buzón, para que la lista del buzón coincida con él. No se elimina nada del archivo: un mensaje que se ha movido conserva su historial y el panel de lectura muestra dónde estaba antes.</translation>
    </message>
    <message>
        <source>Regimes ticked when creating an archive</source>
        <translation>Normativas marcadas al crear un archivo</translation>
    </message>
    <message>
        <source>Minimum retention</source>
        <translation>Conservación mínima</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 años</translation>
    </message>
    <message>
        <source>Keep for at least</source>
        <translation>Conservar al menos</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Eliminación</translation>
    </message>
    <message>
        <source>Nothing is ever deleted automatically</source>
        <translation>Nunca se elimina nada automáticamente</translation>
    </message>
    <message>
        <source>There is no setting here for automatic disposal because there is no such mode. An elapsed retention period is permission to dispose, never an instruction: disposal takes a named approval, a reason and a typed confirmation, on a list someone has looked at. This is set per archive, in the archive.</source>
        <translation>Aquí no hay ningún ajuste para la eliminación automática porque ese modo no existe. Un plazo de conservación vencido es un permiso para eliminar, nunca una orden: la eliminación requiere una aprobación nominativa, un motivo y una confirmación escrita, sobre una lista que alguien ha revisado. Esto se configura para cada archivo, en el propio archivo.</translation>
    </message>
    <message>
        <source>Mail archiving that satisfies Swiss GeBüV/OR 957–958f, German GoBD, EU GDPR and SEC 17a-4 at the same time.</source>
        <translation>Archivado de correo que cumple a la vez con GeBüV/OR 957–958f (Suiza), GoBD (Alemania), RGPD (UE) y SEC 17a-4.</translation>
    </message>
    <message>
        <source>Mail archiving that satisfies Swiss GeBüV/OR, German GoBD, EU GDPR and SEC 17a-4 at the same time.</source>
        <translation>Archivado de correo que cumple a la vez con GeBüV/OR (Suiza), GoBD (Alemania), RGPD (UE) y SEC 17a-4.</translation>
    </message>
    <message>
        <source>Command-line tool</source>
        <translation>Herramienta de línea de comandos</translation>
    </message>
    <message>
        <source>The same archive, scriptable: sync, export, verify, query. Scheduled collection runs this.</source>
        <translation>El mismo archivo, controlable mediante scripts: sincronizar, exportar, verificar, consultar. La recopilación programada usa esta herramienta.</translation>
    </message>
    <message>
        <source>Control report written — sign the printed copy</source>
        <translation>Informe de control escrito: firme la copia impresa</translation>
    </message>
    <message>
        <source>%@ of %@ — %@ failed</source>
        <translation>%1$@ de %2$@ — %3$@ fallidos</translation>
    </message>
    <message>
        <source>%@ of %@</source>
        <translation>%1$@ de %2$@</translation>
    </message>
    <message numerus="yes">
        <source>Search index rebuilt over %@ messages</source>
        <translation>
            <numerusform>Índice de búsqueda reconstruido sobre %@ mensaje</numerusform>
            <numerusform>Índice de búsqueda reconstruido sobre %@ mensajes</numerusform>
        </translation>
    </message>
    <message>
        <source>Sealed chain at entry %@ (seal #%@)</source>
        <translation>Cadena sellada en la entrada %1$@ (sello n.º %2$@)</translation>
    </message>
    <message>
        <source> and </source>
        <translation> y </translation>
    </message>
    <message>
        <source>Copied %@</source>
        <translation>%@ copiado</translation>
    </message>
    <message>
        <source>Showing (no subject)</source>
        <translation>Mostrando: (sin asunto)</translation>
    </message>
    <message>
        <source>Showing %@</source>
        <translation>Mostrando: %@</translation>
    </message>
    <message>
        <source>Created %@ — %@ year retention, never deletes anything</source>
        <translation>%1$@ creado: conservación de %2$@ años, nunca elimina nada</translation>
    </message>
    <message>
        <source>Created %@ — %@ year retention, manual disposal</source>
        <translation>%1$@ creado: conservación de %2$@ años, eliminación manual</translation>
    </message>
    <message>
        <source>Opened %@</source>
        <translation>%@ abierto</translation>
    </message>
    <message>
        <source>Opened %@ read-only — it is open for writing elsewhere</source>
        <translation>%@ abierto en modo de solo lectura: está abierto para escritura en otro lugar</translation>
    </message>
    <message>
        <source>Message %@ erased — content key destroyed, pack bytes and audit chain untouched</source>
        <translation>Mensaje %@ borrado: clave de contenido destruida, bytes del paquete y cadena de auditoría intactos</translation>
    </message>
    <message>
        <source>Saved %@</source>
        <translation>%@ guardado</translation>
    </message>
    <message>
        <source>The message could not be saved</source>
        <translation>No se pudo guardar el mensaje</translation>
    </message>
    <message>
        <source>The attachment could not be saved</source>
        <translation>No se pudo guardar el adjunto</translation>
    </message>
    <message>
        <source>Automatic collection is on</source>
        <translation>La recogida automática está activada</translation>
    </message>
    <message>
        <source>Automatic collection is off</source>
        <translation>La recogida automática está desactivada</translation>
    </message>
    <message>
        <source>Saved smart folder “%@”</source>
        <translation>Carpeta inteligente «%@» guardada</translation>
    </message>
    <message>
        <source>Vellumbox could not start again by itself. Quit it and open it again.</source>
        <translation>Vellumbox no pudo reiniciarse por sí solo. Ciérrelo y vuelva a abrirlo.</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <translation>(sin nombre)</translation>
    </message>
    <message>
        <source>(no text content)</source>
        <translation>(sin contenido de texto)</translation>
    </message>
    <message>
        <source>The private folder for the preview could not be made: %@.</source>
        <translation>No se pudo crear la carpeta privada de la vista previa: %@.</translation>
    </message>
    <message>
        <source>Open a file that can run as a program?</source>
        <translation>¿Abrir un archivo que puede ejecutarse como programa?</translation>
    </message>
    <message>
        <source>“%1” may run as a program on this computer when it is opened. Open it only if you trust where it came from.</source>
        <translation>«%1» puede ejecutarse como programa en este equipo al abrirlo. Ábralo solo si confía en su procedencia.</translation>
    </message>
    <message>
        <source>Could not open the file</source>
        <translation>No se pudo abrir el archivo</translation>
    </message>
    <message>
        <source>The private copy for the other program could not be written.</source>
        <translation>No se pudo escribir la copia privada para el otro programa.</translation>
    </message>
    <message>
        <source>Attachment Preview</source>
        <translation>Vista previa del adjunto</translation>
    </message>
    <message>
        <source>Drag out to save</source>
        <translation>Arrastre para guardar</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Guardar…</translation>
    </message>
    <message>
        <source>Open a temporary copy in the default application</source>
        <translation>Abrir una copia temporal en la aplicación predeterminada</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Show the file&apos;s metadata beside the preview</source>
        <translation>Mostrar los metadatos del archivo junto a la vista previa</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>The preview copy lives in a temporary folder and is deleted when this window closes.</source>
        <translation>La copia de la vista previa está en una carpeta temporal y se elimina al cerrar esta ventana.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <source>%1 could not be extracted</source>
        <translation>%1 no se pudieron extraer</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>Preparando la vista previa…</translation>
    </message>
    <message>
        <source>Nothing to preview</source>
        <translation>Nada que previsualizar</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Placement</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>The attachment could not be read.</source>
        <translation>No se pudo leer el adjunto.</translation>
    </message>
    <message>
        <source>Time zone %1</source>
        <translation>Zona horaria %1</translation>
    </message>
    <message>
        <source>%1 accepted · %2 tentative · %3 declined · %4 no reply</source>
        <translation>%1 aceptadas · %2 provisionales · %3 rechazadas · %4 sin respuesta</translation>
    </message>
    <message>
        <source>Revision %1</source>
        <translation>Revisión %1</translation>
    </message>
    <message>
        <source>Sent %1</source>
        <translation>Enviado %1</translation>
    </message>
    <message>
        <source>Shown as free</source>
        <translation>Mostrado como libre</translation>
    </message>
    <message>
        <source>This calendar file contains no events.</source>
        <translation>Este archivo de calendario no contiene eventos.</translation>
    </message>
    <message>
        <source>Written by %1</source>
        <translation>Creado con %1</translation>
    </message>
    <message>
        <source>System files</source>
        <translation>Archivos del sistema</translation>
    </message>
    <message>
        <source>One file · %1 unpacked</source>
        <translation>Un archivo · %1 descomprimido</translation>
    </message>
    <message>
        <source>%1 files · %2 unpacked</source>
        <translation>%1 archivos · %2 descomprimidos</translation>
    </message>
    <message>
        <source>Nothing inside</source>
        <translation>Nada dentro</translation>
    </message>
    <message>
        <source>The archive is empty, or its listing could not be read.</source>
        <translation>El archivo comprimido está vacío o no se pudo leer su lista.</translation>
    </message>
    <message>
        <source>cannot be opened here</source>
        <translation>no se puede abrir aquí</translation>
    </message>
    <message>
        <source>This member is stored with a method the app cannot read, or it is encrypted.</source>
        <translation>Este elemento está guardado con un método que la aplicación no puede leer, o está cifrado.</translation>
    </message>
    <message>
        <source>The member could not be extracted.</source>
        <translation>No se pudo extraer el elemento.</translation>
    </message>
    <message>
        <source>Cannot open this member</source>
        <translation>No se puede abrir este elemento</translation>
    </message>
    <message>
        <source>Nested too deeply</source>
        <translation>Anidado demasiado profundo</translation>
    </message>
    <message>
        <source>Save this out to look inside it.</source>
        <translation>Guárdelo para ver su contenido.</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Seleccione un archivo</translation>
    </message>
    <message>
        <source>Pick something on the left to look inside it.</source>
        <translation>Elija algo a la izquierda para ver su contenido.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Copiar nombre</translation>
    </message>
    <message>
        <source>Not a readable image</source>
        <translation>Imagen no legible</translation>
    </message>
    <message>
        <source>The bytes were extracted, but they do not decode as an image.</source>
        <translation>Los datos se extrajeron, pero no se decodifican como imagen.</translation>
    </message>
    <message>
        <source>Click to fit the window</source>
        <translation>Haga clic para ajustar a la ventana</translation>
    </message>
    <message>
        <source>Click to view at actual size</source>
        <translation>Haga clic para ver a tamaño real</translation>
    </message>
    <message>
        <source>Showing the first 512 KB</source>
        <translation>Se muestran los primeros 512 KB</translation>
    </message>
    <message>
        <source>Could not save the file</source>
        <translation>No se pudo guardar el archivo</translation>
    </message>
    <message>
        <source>The member could not be unpacked or written there.</source>
        <translation>No se pudo extraer el elemento ni escribirlo allí.</translation>
    </message>
    <message>
        <source>This kind of file has no preview here. The program your desktop uses for it can open a private copy.</source>
        <translation>Este tipo de archivo no tiene vista previa aquí. El programa que su escritorio usa para él puede abrir una copia privada.</translation>
    </message>
    <message>
        <source>Open With Default Application</source>
        <translation>Abrir con la aplicación predeterminada</translation>
    </message>
    <message>
        <source>Attached message</source>
        <translation>Mensaje adjunto</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <comment>date range</comment>
        <translation>Hasta</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>From</source>
        <comment>date range</comment>
        <translation>Desde</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>CC</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Message-ID</source>
        <translation>Message-ID</translation>
    </message>
    <message>
        <source>semicolons</source>
        <translation>punto y coma</translation>
    </message>
    <message>
        <source>commas</source>
        <translation>comas</translation>
    </message>
    <message>
        <source>tabs</source>
        <translation>tabulaciones</translation>
    </message>
    <message>
        <source>pipes</source>
        <translation>barras verticales</translation>
    </message>
    <message>
        <source>%1 rows · %2 columns</source>
        <translation>%1 filas · %2 columnas</translation>
    </message>
    <message>
        <source>separated by %1 · %2</source>
        <translation>separado por %1 · %2</translation>
    </message>
    <message>
        <source>Row numbers</source>
        <translation>Números de fila</translation>
    </message>
    <message>
        <source>Showing the first %1 rows. Save the file to see the rest.</source>
        <translation>Se muestran las primeras %1 filas. Guarde el archivo para ver el resto.</translation>
    </message>
    <message>
        <source>New Class</source>
        <translation>Nueva clase</translation>
    </message>
    <message>
        <source>Edit Class</source>
        <translation>Editar clase</translation>
    </message>
    <message>
        <source>Counted from the end of the year the message falls in: the financial year under Swiss rules, the calendar year under German ones. Where both apply, the later end counts.</source>
        <translation>Contado desde el final del año del mensaje: el ejercicio según las normas suizas, el año natural según las alemanas. Si se aplican ambas, cuenta el final más tardío.</translation>
    </message>
    <message>
        <source>The clock starts on the message&apos;s own date.</source>
        <translation>El plazo empieza en la fecha del propio mensaje.</translation>
    </message>
    <message>
        <source>New Rule</source>
        <translation>Nueva regla</translation>
    </message>
    <message>
        <source>Edit Rule</source>
        <translation>Editar regla</translation>
    </message>
    <message numerus="yes">
        <source>%@ — %@ years</source>
        <translation>
            <numerusform>%1$@ — %2$@ año</numerusform>
            <numerusform>%1$@ — %2$@ años</numerusform>
        </translation>
    </message>
    <message>
        <source>A control is a person looking, on a date, and putting their name to what they found. The archive is verified in full, the result is recorded in the audit chain, and a dated report is written for signature.</source>
        <translation>Un control es una persona que examina, en una fecha, y firma lo que ha encontrado. El archivo se verifica por completo, el resultado se registra en la cadena de auditoría y se redacta un informe fechado para firmar.</translation>
    </message>
    <message>
        <source>Run and Write Report</source>
        <translation>Verificar y redactar el informe</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Performed by</source>
        <translation>Realizado por</translation>
    </message>
    <message>
        <source>Leiterin Finanzen, IT-Verantwortlicher, …</source>
        <translation>Directora financiera, responsable de TI, …</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Cargo</translation>
    </message>
    <message>
        <source>Jahreskontrolle 2026</source>
        <translation>Control anual 2026</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Every message is re-read and re-hashed, so this takes a while on a large archive. The report lists what passed, what failed, and what remains outstanding — the organisational duties no program can discharge for you.</source>
        <translation>Cada mensaje se vuelve a leer y a calcular su huella, así que en un archivo grande tarda un rato. El informe enumera lo que ha pasado, lo que ha fallado y lo que queda pendiente: las obligaciones organizativas que ningún programa puede cumplir por usted.</translation>
    </message>
    <message>
        <source>The report&apos;s own digest goes into the audit chain, so the copy you sign can afterwards be shown to be the one that was produced.</source>
        <translation>La huella del propio informe entra en la cadena de auditoría, de modo que después se puede demostrar que la copia firmada es la que se generó.</translation>
    </message>
    <message>
        <source>Data Subject Request</source>
        <translation>Solicitud del interesado</translation>
    </message>
    <message>
        <source>Find everything the archive holds about one person, then decide. Reviewing changes nothing.</source>
        <translation>Encuentre todo lo que el archivo contiene sobre una persona y luego decida. Revisar no cambia nada.</translation>
    </message>
    <message>
        <source>Email address or name</source>
        <translation>Dirección de correo o nombre</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revisar</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>No se encontró nada</translation>
    </message>
    <message>
        <source>Reviewing…</source>
        <translation>Revisando…</translation>
    </message>
    <message>
        <source>No message in this archive involves that address.</source>
        <translation>Ningún mensaje de este archivo tiene que ver con esa dirección.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of these are still inside their statutory retention period. Erasing them overrides a legal obligation to keep them — a decision that belongs to whoever signs it off, not to this dialog.</source>
        <translation>
            <numerusform>Uno de ellos sigue dentro de su plazo legal de conservación. Borrarlo pasa por encima de una obligación legal de conservarlo: una decisión que corresponde a quien la firma, no a este diálogo.</numerusform>
            <numerusform>%1 de ellos siguen dentro de su plazo legal de conservación. Borrarlos pasa por encima de una obligación legal de conservarlos: una decisión que corresponde a quien la firma, no a este diálogo.</numerusform>
        </translation>
    </message>
    <message>
        <source>This archive stores messages unencrypted, so there is no key to destroy and erasure will be refused. Enable GDPR erasure in the retention policy first: messages stored from then on can be erased, those stored before stay as they are.</source>
        <translation>Este archivo guarda los mensajes sin cifrar, así que no hay clave que destruir y el borrado se rechazará. Active primero el borrado RGPD en la política de conservación: los mensajes guardados a partir de entonces podrán borrarse; los guardados antes quedan como están.</translation>
    </message>
    <message>
        <source>To be erased</source>
        <translation>Se borrarán</translation>
    </message>
    <message>
        <source>keep until %1</source>
        <translation>conservar hasta el %1</translation>
    </message>
    <message>
        <source>Refused — under a legal hold</source>
        <translation>Rechazado: bajo retención legal</translation>
    </message>
    <message>
        <source>Approved by</source>
        <translation>Aprobado por</translation>
    </message>
    <message>
        <source>Type %1</source>
        <translation>Escriba %1</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>The approver, the reason and every message erased are written to the audit chain. Content keys are destroyed; the pack files and the chain itself are untouched.</source>
        <translation>Quien aprueba, el motivo y cada mensaje borrado se escriben en la cadena de auditoría. Las claves de contenido se destruyen; los archivos pack y la propia cadena quedan intactos.</translation>
    </message>
    <message>
        <source>Completeness</source>
        <translation>Integridad</translation>
    </message>
    <message>
        <source>An archive is judged on what is missing from it, not on what is in it. This separates what can be proved absent from what merely looks quiet.</source>
        <translation>Un archivo se juzga por lo que le falta, no por lo que contiene. Aquí se separa lo que se puede demostrar ausente de lo que solo parece tranquilo.</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Comprobando…</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Aún no comprobado</translation>
    </message>
    <message>
        <source>Run the check to see what, if anything, is missing.</source>
        <translation>Ejecute la comprobación para ver qué falta, si falta algo.</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Cobertura</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>Periodo</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>del %1 al %2</translation>
    </message>
    <message>
        <source>Days with mail</source>
        <translation>Días con correo</translation>
    </message>
    <message>
        <source>Proven missing</source>
        <translation>Faltas demostradas</translation>
    </message>
    <message>
        <source>Nothing is provably missing</source>
        <translation>No falta nada de forma demostrable</translation>
    </message>
    <message>
        <source>No mailbox has a gap in its numbering, and every archived reply&apos;s original is present. A server numbers messages in order and never reuses a number, so a hole would show a message that existed.</source>
        <translation>Ningún buzón tiene un hueco en su numeración y el original de cada respuesta archivada está presente. Un servidor numera los mensajes en orden y nunca reutiliza un número, así que un hueco revelaría un mensaje que existió.</translation>
    </message>
    <message>
        <source>%1 messages the server had and this archive does not</source>
        <translation>%1 mensajes que el servidor tenía y este archivo no</translation>
    </message>
    <message>
        <source>%1 numbered %2–%3, between %4 and %5</source>
        <translation>%1 con número %2–%3, entre el %4 y el %5</translation>
    </message>
    <message>
        <source>%1 replies whose original is not here</source>
        <translation>%1 respuestas cuyo original no está aquí</translation>
    </message>
    <message>
        <source>replies to %1</source>
        <translation>responde a %1</translation>
    </message>
    <message>
        <source>Incoming and outgoing</source>
        <translation>Entrante y saliente</translation>
    </message>
    <message>
        <source>Cannot say — this archive holds no address for its own accounts, so incoming and outgoing mail cannot be told apart.</source>
        <translation>No se puede saber: este archivo no tiene ninguna dirección de sus propias cuentas, así que el correo entrante y saliente no se pueden distinguir.</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Entrante</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Saliente</translation>
    </message>
    <message>
        <source>Outgoing share</source>
        <translation>Proporción saliente</translation>
    </message>
    <message>
        <source>Own %1: %2</source>
        <translation>%1 propias: %2</translation>
    </message>
    <message>
        <source>No outgoing mail at all. If this account sends mail, its Sent mailbox was not archived — the commonest way an archive is incomplete.</source>
        <translation>Ningún correo saliente. Si esta cuenta envía correo, su buzón de enviados no se archivó: la causa más común de un archivo incompleto.</translation>
    </message>
    <message>
        <source>%1 — %2 mail fell to %3 where about %4 is usual, while %5 came the other way</source>
        <translation>%1: el correo %2 bajó a %3 cuando lo habitual es unos %4, mientras %5 iban en la otra dirección</translation>
    </message>
    <message>
        <source>Worth explaining</source>
        <translation>Conviene explicar</translation>
    </message>
    <message>
        <source>Nothing stands out.</source>
        <translation>Nada llama la atención.</translation>
    </message>
    <message>
        <source>%1 to %2 — %3 working days with no mail, where about %4 a day is usual</source>
        <translation>del %1 al %2: %3 días laborables sin correo, cuando lo habitual es unos %4 al día</translation>
    </message>
    <message>
        <source>%1 silent %2 to %3 while %4 messages arrived in other mailboxes</source>
        <translation>%1 en silencio del %2 al %3 mientras llegaban %4 mensajes a otros buzones</translation>
    </message>
    <message>
        <source>%1 — %2 messages where about %3 is usual</source>
        <translation>%1: %2 mensajes cuando lo habitual es unos %3</translation>
    </message>
    <message>
        <source>Weekends are left out. Quiet periods have ordinary explanations — a closure, a holiday, a mailbox someone stopped using — and this check cannot tell those apart from anything else. It says where to look, not what happened.</source>
        <translation>Los fines de semana no se cuentan. Los periodos tranquilos tienen explicaciones corrientes (un cierre, unas vacaciones, un buzón que alguien dejó de usar) y esta comprobación no puede distinguirlas de otra cosa. Dice dónde mirar, no qué pasó.</translation>
    </message>
    <message>
        <source>New Legal Hold</source>
        <translation>Nueva retención legal</translation>
    </message>
    <message>
        <source>While a hold is active, matching messages cannot be erased and are skipped by retention disposal — including GDPR erasure requests, which Art. 17(3) allows to be refused for legal claims.</source>
        <translation>Mientras una retención esté activa, los mensajes afectados no se pueden borrar y la eliminación los omite, incluidas las solicitudes de borrado del RGPD, que el art. 17(3) permite rechazar por reclamaciones legales.</translation>
    </message>
    <message>
        <source>Place Hold</source>
        <translation>Aplicar retención</translation>
    </message>
    <message>
        <source>Matter</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <source>Orchard Street tenancy dispute</source>
        <translation>Litigio de alquiler calle del Huerto</translation>
    </message>
    <message>
        <source>Preservation notice of 12 March</source>
        <translation>Aviso de conservación del 12 de marzo</translation>
    </message>
    <message>
        <source>Custodian</source>
        <translation>Responsable</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Alcance</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>Participantes</translation>
    </message>
    <message>
        <source>addresses or domains, comma separated</source>
        <translation>direcciones o dominios, separados por comas</translation>
    </message>
    <message>
        <source>comma separated</source>
        <translation>separados por comas</translation>
    </message>
    <message>
        <source>Search terms</source>
        <translation>Términos de búsqueda</translation>
    </message>
    <message>
        <source>Limit to a date range</source>
        <translation>Limitar a un periodo</translation>
    </message>
    <message>
        <source>Retention Policy</source>
        <translation>Política de conservación</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>Every change is written to the audit chain with the reason you give.</source>
        <translation>Cada cambio se escribe en la cadena de auditoría con el motivo que indique.</translation>
    </message>
    <message>
        <source>Classes</source>
        <translation>Clases</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Reglas</translation>
    </message>
    <message>
        <source>Regimes</source>
        <translation>Regímenes</translation>
    </message>
    <message>
        <source>required — goes into the audit chain</source>
        <translation>obligatorio: entra en la cadena de auditoría</translation>
    </message>
    <message>
        <source>Why this change</source>
        <translation>Motivo del cambio</translation>
    </message>
    <message>
        <source>archive.json holds another policy than the journal last records</source>
        <translation>archive.json contiene otra política que la que el registro recoge en último lugar</translation>
    </message>
    <message>
        <source>It was put back from a backup or changed by hand. Saving journals each change from the journal’s policy: a shorter period below is journalled as a shortening, and lets mail go sooner.</source>
        <translation>Se restauró desde una copia de seguridad o se cambió a mano. Al guardar se registra cada cambio respecto a la política del registro: un plazo más corto abajo se registra como un acortamiento y libera mensajes antes.</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Clase</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (predeterminada)</translation>
    </message>
    <message>
        <source>shorter</source>
        <translation>más corto</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>distinto</translation>
    </message>
    <message>
        <source>Also different: %1</source>
        <translation>También distinto: %1</translation>
    </message>
    <message>
        <source>Use the Journal’s Policy</source>
        <translation>Usar la política del registro</translation>
    </message>
    <message>
        <source>Check the Retention Policy…</source>
        <translation>Comprobar la política de conservación…</translation>
    </message>
    <message>
        <source>Other settings</source>
        <translation>Otros ajustes</translation>
    </message>
    <message>
        <source>When a period has elapsed</source>
        <translation>Cuando un plazo ha vencido</translation>
    </message>
    <message>
        <source>There is no automatic or scheduled deletion in any setting. An elapsed period only ever means the archive is permitted to dispose — a person still has to review the list and confirm. Messages under a legal hold are refused either way.</source>
        <translation>Ningún ajuste borra de forma automática o programada. Un plazo vencido solo significa que el archivo puede eliminar: una persona aún tiene que revisar la lista y confirmar. Los mensajes bajo retención legal se rechazan en cualquier caso.</translation>
    </message>
    <message>
        <source>This archive stores messages unencrypted, so there is no key to destroy and disposal will be refused. Enable GDPR erasure under Regimes to make disposal possible for messages stored from then on; those stored before stay as they are.</source>
        <translation>Este archivo guarda los mensajes sin cifrar, así que no hay clave que destruir y la eliminación se rechazará. Active el borrado RGPD en «Regímenes» para hacer posible la eliminación de los mensajes guardados a partir de entonces; los guardados antes quedan como están.</translation>
    </message>
    <message>
        <source>No rules</source>
        <translation>Sin reglas</translation>
    </message>
    <message>
        <source>Rules apply to new messages as they arrive.</source>
        <translation>Las reglas se aplican a los mensajes nuevos cuando llegan.</translation>
    </message>
    <message>
        <source>Apply to Archived Messages…</source>
        <translation>Aplicar a los mensajes archivados…</translation>
    </message>
    <message>
        <source>Recomputes the class and keep-until date of messages already archived. Never deletes anything.</source>
        <translation>Vuelve a calcular la clase y la fecha de conservación de los mensajes ya archivados. Nunca borra nada.</translation>
    </message>
    <message>
        <source>Financial year</source>
        <translation>Ejercicio</translation>
    </message>
    <message>
        <source>The financial year ends in</source>
        <translation>El ejercicio termina en</translation>
    </message>
    <message>
        <source>Swiss periods run from the end of the financial year (OR Art. 958f Abs. 1). German periods run from the end of the calendar year whatever the financial year (AO §147 Abs. 4, HGB §257 Abs. 5); where both apply, the later end counts.</source>
        <translation>Los plazos suizos corren desde el final del ejercicio (CO art. 958f ap. 1). Los alemanes corren desde el final del año natural, sea cual sea el ejercicio (AO §147 ap. 4, HGB §257 ap. 5); si se aplican ambos, cuenta el final más tardío.</translation>
    </message>
    <message>
        <source>Duplicate copy</source>
        <translation>Copia duplicada</translation>
    </message>
    <message>
        <source>Where the second copy lives</source>
        <translation>Dónde está la segunda copia</translation>
    </message>
    <message>
        <source>Rule 17a-4(f)(3)(iii) requires a duplicate stored separately from the original.</source>
        <translation>La regla 17a-4(f)(3)(iii) exige un duplicado guardado aparte del original.</translation>
    </message>
    <message>
        <source>Saving works out the keep-until date of every archived message again. Shortening retention never deletes anything on its own — it only changes which messages appear in the retention review.</source>
        <translation>Al guardar se vuelve a calcular la fecha de conservación de cada mensaje archivado. Acortar la conservación nunca borra nada por sí solo: solo cambia qué mensajes aparecen en la revisión de conservación.</translation>
    </message>
    <message>
        <source>Second copy</source>
        <translation>Segunda copia</translation>
    </message>
    <message>
        <source>Office NAS, restore tested 2026-09-01</source>
        <translation>NAS de la oficina, restauración probada el 2026-09-01</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>A copy on separate media or off site, with a restore that has been tried (GeBüV Art. 5). Vellumbox cannot check this; it records what you state, and the compliance report asks until it is stated.</source>
        <translation>Una copia en un soporte aparte o fuera de las instalaciones, con una restauración probada (GeBüV art. 5). Vellumbox no puede comprobarlo; registra lo que usted declara, y el informe de cumplimiento lo pregunta hasta que se declare.</translation>
    </message>
    <message>
        <source>Procedure documentation</source>
        <translation>Documentación del procedimiento</translation>
    </message>
    <message>
        <source>Finance folder, Verfahrensdokumentation.md</source>
        <translation>Carpeta Finanzas, Verfahrensdokumentation.md</translation>
    </message>
    <message>
        <source>Save Template…</source>
        <translation>Guardar plantilla…</translation>
    </message>
    <message>
        <source>The written procedure that GoBD Rz. 151 ff. ask for and GeBüV Art. 4 requires. The template describes what Vellumbox does; fill in the organisational parts and record where the finished document is kept. The template is in German.</source>
        <translation>El procedimiento escrito que piden las GoBD (n.º 151 ss.) y que exige la GeBüV art. 4. La plantilla describe lo que hace Vellumbox; complete las partes organizativas y registre dónde se guarda el documento terminado. La plantilla está en alemán.</translation>
    </message>
    <message>
        <source>A class sets how long its messages are kept. The longest of the class and the statutory minimum (%1 years) applies.</source>
        <translation>Una clase fija cuánto tiempo se conservan sus mensajes. Se aplica el mayor entre la clase y el mínimo legal (%1 años).</translation>
    </message>
    <message>
        <source>Use as the default class</source>
        <translation>Usar como clase predeterminada</translation>
    </message>
    <message>
        <source>from the end of the year</source>
        <translation>desde el final del año</translation>
    </message>
    <message>
        <source>from the message date</source>
        <translation>desde la fecha del mensaje</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Rules are checked in order and the first match wins. Anything that matches nothing gets %1.</source>
        <translation>Las reglas se comprueban en orden y gana la primera que coincide. Lo que no coincide con ninguna recibe %1.</translation>
    </message>
    <message>
        <source>Every message gets the default class, %1.</source>
        <translation>Cada mensaje recibe la clase predeterminada, %1.</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash.</source>
        <translation>No se pudo mover %1 a la papelera.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash: %2</source>
        <translation>No se pudo mover %1 a la papelera: %2</translation>
    </message>
    <message>
        <source>contract</source>
        <translation>contrato</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Identificador</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Contrato</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>The end of the year</source>
        <translation>El final del año</translation>
    </message>
    <message>
        <source>The date of the message</source>
        <translation>La fecha del mensaje</translation>
    </message>
    <message>
        <source>Counted from</source>
        <translation>Contado desde</translation>
    </message>
    <message numerus="yes">
        <source>Keep for %1 years</source>
        <translation>
            <numerusform>Conservar %1 año</numerusform>
            <numerusform>Conservar %1 años</numerusform>
        </translation>
    </message>
    <message>
        <source>Invoices from accounting</source>
        <translation>Facturas de contabilidad</translation>
    </message>
    <message>
        <source>Matches when</source>
        <translation>Coincide cuando</translation>
    </message>
    <message>
        <source>Mailbox contains</source>
        <translation>El buzón contiene</translation>
    </message>
    <message>
        <source>Anyone involved matches</source>
        <translation>Algún participante coincide</translation>
    </message>
    <message>
        <source>address or domain, comma separated</source>
        <translation>dirección o dominio, separados por comas</translation>
    </message>
    <message>
        <source>Subject contains</source>
        <translation>El asunto contiene</translation>
    </message>
    <message>
        <source>Has at least one attachment</source>
        <translation>Tiene al menos un adjunto</translation>
    </message>
    <message>
        <source>All the criteria you fill in must hold; within one field, any entry counts. A rule with nothing filled in matches nothing.</source>
        <translation>Deben cumplirse todos los criterios que rellene; dentro de un campo basta cualquier entrada. Una regla sin nada rellenado no coincide con nada.</translation>
    </message>
    <message>
        <source>Remove this mailbox from the list</source>
        <translation>Quitar este buzón de la lista</translation>
    </message>
    <message>
        <source>No account selected</source>
        <translation>Ninguna cuenta seleccionada</translation>
    </message>
    <message>
        <source>Choose one on the left, or add the first.</source>
        <translation>Elija una a la izquierda o añada la primera.</translation>
    </message>
    <message>
        <source>Account Information</source>
        <translation>Información de la cuenta</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Ajustes del servidor</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historial</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Proveedor</translation>
    </message>
    <message>
        <source>Imported from</source>
        <translation>Importado de</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Cifrado</translation>
    </message>
    <message>
        <source>Only these mailboxes</source>
        <translation>Solo estos buzones</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Omitidos</translation>
    </message>
    <message>
        <source>An empty first list collects every mailbox. Names are matched as the server spells them.</source>
        <translation>Si la primera lista está vacía, se recogen todos los buzones. Los nombres deben escribirse como los escribe el servidor.</translation>
    </message>
    <message>
        <source>Only after</source>
        <translation>Solo después de</translation>
    </message>
    <message>
        <source>Only before</source>
        <translation>Solo antes de</translation>
    </message>
    <message>
        <source>Choose Mailboxes…</source>
        <translation>Elegir buzones…</translation>
    </message>
    <message>
        <source>Last collected</source>
        <translation>Última recogida</translation>
    </message>
    <message>
        <source>Every collection is recorded in the audit chain with what it found, so this figure can be checked against the journal rather than believed.</source>
        <translation>Cada recogida queda registrada en la cadena de auditoría con lo que encontró, de modo que esta cifra se puede comprobar en el diario en lugar de creerla sin más.</translation>
    </message>
    <message>
        <source>Show in the Journal</source>
        <translation>Mostrar en el diario</translation>
    </message>
    <message>
        <source>Not archived</source>
        <translation>No archivados</translation>
    </message>
    <message>
        <source>Ask Again Next Time</source>
        <translation>Volver a pedir la próxima vez</translation>
    </message>
    <message>
        <source>The server listed these messages and every collection failed to store them; collections no longer ask for them.</source>
        <translation>El servidor listó estos mensajes y ninguna recogida pudo guardarlos; las recogidas ya no los piden.</translation>
    </message>
    <message>
        <source>%1$@, UID %2$@ — last tried %3$@</source>
        <translation>%1$@, UID %2$@ — último intento %3$@</translation>
    </message>
    <message>
        <source>Messages the server sent that are not in the archive:</source>
        <translation>Mensajes que el servidor envió y que no están en el archivo:</translation>
    </message>
    <message>
        <source>Asking again for the messages given up…</source>
        <translation>Volviendo a pedir los mensajes abandonados…</translation>
    </message>
    <message numerus="yes">
        <source>The next collection asks the server again for %@ messages</source>
        <translation>
            <numerusform>La próxima recogida vuelve a pedir al servidor %@ mensaje</numerusform>
            <numerusform>La próxima recogida vuelve a pedir al servidor %@ mensajes</numerusform>
        </translation>
    </message>
    <message>
        <source>never</source>
        <translation>nunca</translation>
    </message>
    <message>
        <source>A password kept in the login keyring. Changing it is done at the sign-in step, where it can be tried against the server.</source>
        <translation>Una contraseña guardada en el llavero de sesión. Se cambia en el paso de inicio de sesión, donde se puede probar con el servidor.</translation>
    </message>
    <message>
        <source>The saved sign-in has stopped working. This happens when the password changes, when the approval is withdrawn, or after a long spell unused.</source>
        <translation>El inicio de sesión guardado ha dejado de funcionar. Ocurre cuando cambia la contraseña, cuando se retira la autorización o tras mucho tiempo sin usarlo.</translation>
    </message>
    <message>
        <source>Signed in at the provider — the archive renews its own access, so scheduled collection keeps working.</source>
        <translation>Sesión iniciada en el proveedor: el archivo renueva su propio acceso, así que la recogida programada sigue funcionando.</translation>
    </message>
    <message>
        <source>Imported from a file, not collected</source>
        <translation>Importado de un archivo, no recogido</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importado</translation>
    </message>
    <message>
        <source>The saved sign-in has stopped working</source>
        <translation>El inicio de sesión guardado ha dejado de funcionar</translation>
    </message>
    <message>
        <source>%1$@ · last collected %2$@</source>
        <translation>%1$@ · última recogida %2$@</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En línea</translation>
    </message>
    <message>
        <source>Never collected</source>
        <translation>Nunca recogido</translation>
    </message>
    <message>
        <source>No accounts yet</source>
        <translation>Aún no hay cuentas</translation>
    </message>
    <message>
        <source>Vellumbox collects from mailboxes you add here. Nothing on the server changes.</source>
        <translation>Vellumbox recoge de los buzones que añada aquí. En el servidor no cambia nada.</translation>
    </message>
    <message>
        <source>Add an account</source>
        <translation>Añadir una cuenta</translation>
    </message>
    <message>
        <source>Remove the selected account</source>
        <translation>Quitar la cuenta seleccionada</translation>
    </message>
    <message>
        <source>Collect new messages from the selected account</source>
        <translation>Recoger los mensajes nuevos de la cuenta seleccionada</translation>
    </message>
    <message>
        <source>Collect Now</source>
        <translation>Recoger ahora</translation>
    </message>
    <message>
        <source>Signed in successfully</source>
        <translation>Sesión iniciada correctamente</translation>
    </message>
    <message>
        <source>Could not sign in</source>
        <translation>No se pudo iniciar sesión</translation>
    </message>
    <message>
        <source>Reached server</source>
        <translation>Servidor alcanzado</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>Sesión iniciada</translation>
    </message>
    <message>
        <source>Open the Provider&apos;s Instructions…</source>
        <translation>Abrir las instrucciones del proveedor…</translation>
    </message>
    <message>
        <source>Open the Setting…</source>
        <translation>Abrir el ajuste…</translation>
    </message>
    <message>
        <source>Raw error: %1</source>
        <translation>Error original: %1</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Servidor</translation>
    </message>
    <message>
        <source>%1:%2 · %3</source>
        <translation>%1:%2 · %3</translation>
    </message>
    <message>
        <source>no encryption</source>
        <translation>sin cifrado</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Acceso</translation>
    </message>
    <message>
        <source>%1 — EXAMINE and BODY.PEEK only, nothing is marked as read</source>
        <translation>%1 — solo EXAMINE y BODY.PEEK, nada se marca como leído</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>solo lectura</translation>
    </message>
    <message>
        <source>read-write</source>
        <translation>lectura y escritura</translation>
    </message>
    <message>
        <source>about %1 to archive</source>
        <translation>unos %1 por archivar</translation>
    </message>
    <message>
        <source>%1 messages, %2 unread</source>
        <translation>%1 mensajes, %2 sin leer</translation>
    </message>
    <message>
        <source>Show mailboxes</source>
        <translation>Mostrar buzones</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… y %1 más</translation>
    </message>
    <message numerus="yes">
        <source>… and %1 more lines</source>
        <translation>
            <numerusform>… y %1 línea más</numerusform>
            <numerusform>… y %1 líneas más</numerusform>
        </translation>
    </message>
    <message>
        <source>Filter mailboxes</source>
        <translation>Filtrar buzones</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Todos</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>No mailbox matches “%1”</source>
        <translation>Ningún buzón coincide con «%1»</translation>
    </message>
    <message>
        <source>%1 of %2 · %3 messages</source>
        <translation>%1 de %2 · %3 mensajes</translation>
    </message>
    <message>
        <source>Search help</source>
        <translation>Buscar en la ayuda</translation>
    </message>
    <message>
        <source>Nothing matches</source>
        <translation>No hay coincidencias</translation>
    </message>
    <message>
        <source>No help page mentions that.</source>
        <translation>Ninguna página de ayuda lo menciona.</translation>
    </message>
    <message>
        <source>This page has not been written in your language yet, so it is shown in English.</source>
        <translation>Esta página aún no se ha escrito en su idioma, por eso se muestra en inglés.</translation>
    </message>
    <message>
        <source>Stuck on something this does not answer?</source>
        <translation>¿Atascado en algo que esto no responde?</translation>
    </message>
    <message>
        <source>Support from </source>
        <translation>Soporte de </translation>
    </message>
    <message>
        <source>This archive follows the app&apos;s standard for reaching the internet</source>
        <translation>Este archivo sigue el estándar de la aplicación para el acceso a internet</translation>
    </message>
    <message>
        <source>Opening a message may now fetch from other servers</source>
        <translation>Abrir un mensaje puede ahora descargar contenido de otros servidores</translation>
    </message>
    <message>
        <source>Nothing is fetched when a message is opened</source>
        <translation>Al abrir un mensaje no se descarga nada</translation>
    </message>
    <message>
        <source>Open an archive to change this — the setting belongs to the archive, not to this computer.</source>
        <translation>Abra un archivo para cambiar esto — el ajuste pertenece al archivo, no a este ordenador.</translation>
    </message>
    <message>
        <source>Internet access</source>
        <translation>Acceso a internet</translation>
    </message>
    <message>
        <source>Standard — as set in the app&apos;s settings</source>
        <translation>Estándar — según la configuración de la aplicación</translation>
    </message>
    <message>
        <source>Own settings for this archive</source>
        <translation>Ajustes propios para este archivo</translation>
    </message>
    <message>
        <source>With this on, the reading pane behaves like an ordinary mail client. It is also the largest change anyone can make to how this archive behaves: nearly all marketing mail carries a tracking pixel whose only purpose is to report that the message was opened, by whom and when — so reading an archived message becomes visible to its sender, years after it arrived. Scripts, frames and forms stay blocked whichever way this is set; none of them are needed to render mail.</source>
        <translation>Con esto activado, el panel de lectura se comporta como un programa de correo corriente. Es también el mayor cambio que se puede hacer en el comportamiento de este archivo: casi todo el correo publicitario lleva un píxel de seguimiento cuyo único fin es informar de que el mensaje se abrió, quién y cuándo — así, leer un mensaje archivado se vuelve visible para su remitente, años después de su llegada. Los scripts, marcos y formularios siguen bloqueados en cualquier caso; ninguno hace falta para mostrar correo.</translation>
    </message>
    <message>
        <source>Links open in your browser rather than inside the reading pane, so an archived message is never replaced on screen by a live web page. A link in archived mail is as likely to be a phishing attempt as anything else — it was archived precisely because it arrived.</source>
        <translation>Los enlaces se abren en su navegador y no dentro del panel de lectura, de modo que un mensaje archivado nunca se sustituye en pantalla por una página web en vivo. Un enlace en correo archivado tiene tantas probabilidades de ser un intento de phishing como cualquier otra cosa — se archivó precisamente porque llegó.</translation>
    </message>
    <message>
        <source>Both are off until turned on here. Looking a picture up means asking a third party about a correspondent: Gravatar receives a hash of the address — which an address has far too little entropy to hide — and BIMI fetches the logo from the sender&apos;s own server, which tells that sender you opened their message. Results are cached, including the absence of a picture, so the same correspondent is never looked up twice.</source>
        <translation>Ambos están desactivados hasta que se activen aquí. Buscar una imagen significa preguntar a un tercero por un corresponsal: Gravatar recibe un hash de la dirección — que una dirección, con demasiada poca entropía, no puede ocultar — y BIMI descarga el logotipo del propio servidor del remitente, lo que le dice que usted abrió su mensaje. Los resultados se guardan en caché, también la ausencia de imagen, de modo que el mismo corresponsal nunca se busca dos veces.</translation>
    </message>
    <message>
        <source>This archive is kept under a regime where turning this on has to be authorised: a name and a reason are recorded in the audit chain.</source>
        <translation>Este archivo se lleva bajo un régimen en el que activar esto debe autorizarse: un nombre y un motivo quedan registrados en la cadena de auditoría.</translation>
    </message>
    <message>
        <source>Why this archive may contact a third party for sender pictures</source>
        <translation>Por qué este archivo puede contactar a un tercero para las imágenes de remitentes</translation>
    </message>
    <message>
        <source>Authorised by</source>
        <translation>Autorizado por</translation>
    </message>
    <message>
        <source>Under this archive&apos;s regime, Standard means nothing is fetched and links stay closed: the app&apos;s setting is not an authorisation. To turn anything on, give this archive its own settings, with a name and a reason.</source>
        <translation>Bajo el régimen de este archivo, Estándar significa que no se descarga nada y los enlaces quedan cerrados: el ajuste de la aplicación no es una autorización. Para activar algo, dé a este archivo ajustes propios, con un nombre y un motivo.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>activado</translation>
    </message>
    <message>
        <source>off</source>
        <translation>desactivado</translation>
    </message>
    <message>
        <source>Right now that means: remote content %1, links %2, Gravatar %3, BIMI %4. Change the standard for every archive under Settings › Internet.</source>
        <translation>Ahora mismo eso significa: contenido remoto %1, enlaces %2, Gravatar %3, BIMI %4. El estándar de todos los archivos se cambia en Configuración › Internet.</translation>
    </message>
    <message>
        <source>open</source>
        <translation>abiertos</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>cerrados</translation>
    </message>
    <message>
        <source>Authorised by %1 on %2 — %3</source>
        <translation>Autorizado por %1 el %2 — %3</translation>
    </message>
    <message>
        <source>The file name as it appeared in the message. Chosen by the sender; not necessarily accurate.</source>
        <translation>El nombre del archivo tal como aparecía en el mensaje. Lo eligió el remitente; no tiene por qué ser exacto.</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>What this file is, as the desktop&apos;s shared MIME database reads it.</source>
        <translation>Qué es este archivo, según la base de datos MIME compartida del escritorio.</translation>
    </message>
    <message>
        <source>MIME type</source>
        <translation>Tipo MIME</translation>
    </message>
    <message>
        <source>Type identifier</source>
        <translation>Identificador de tipo</translation>
    </message>
    <message>
        <source>The desktop&apos;s own name for this kind of file, from the shared MIME database. Aliases the sender may have used are resolved to it.</source>
        <translation>El nombre propio del escritorio para este tipo de archivo, de la base de datos MIME compartida. Los alias que haya usado el remitente se resuelven a él.</translation>
    </message>
    <message>
        <source>Encoded in message</source>
        <translation>Codificado en el mensaje</translation>
    </message>
    <message>
        <source>Inline</source>
        <translation>Integrado</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Adjunto</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Dimensiones</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Páginas</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Líneas</translation>
    </message>
    <message>
        <source>%1 in the first 2 MB</source>
        <translation>%1 en los primeros 2 MB</translation>
    </message>
    <message>
        <source>SHA-256 (content)</source>
        <translation>SHA-256 (contenido)</translation>
    </message>
    <message>
        <source>SHA-256 (as transmitted)</source>
        <translation>SHA-256 (tal como se transmitió)</translation>
    </message>
    <message>
        <source>Deduplicated</source>
        <translation>Deduplicado</translation>
    </message>
    <message>
        <source>Yes — stored once, shared by every message that carries it</source>
        <translation>Sí – guardado una sola vez, compartido por cada mensaje que lo contiene</translation>
    </message>
    <message>
        <source>No — kept inside the message record</source>
        <translation>No – guardado dentro del registro del mensaje</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>píxeles</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolución</translation>
    </message>
    <message>
        <source>%1 dpi</source>
        <translation>%1 ppp</translation>
    </message>
    <message>
        <source>Colour model</source>
        <translation>Modelo de color</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Mirrored</source>
        <translation>Reflejada</translation>
    </message>
    <message>
        <source>Rotated 180°</source>
        <translation>Girada 180°</translation>
    </message>
    <message>
        <source>Rotated 90° clockwise</source>
        <translation>Girada 90° en sentido horario</translation>
    </message>
    <message>
        <source>Rotated 90° anticlockwise</source>
        <translation>Girada 90° en sentido antihorario</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profundidad</translation>
    </message>
    <message>
        <source>%1 bits per channel</source>
        <translation>%1 bits por canal</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparencia</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientación</translation>
    </message>
    <message>
        <source>The capture time comes from the picture, not from the message. A photograph taken long before — or after — the mail it arrived in is worth noticing.</source>
        <translation>La hora de captura procede de la imagen, no del mensaje. Una foto tomada mucho antes – o después – del correo con el que llegó merece atención.</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Coordenadas</translation>
    </message>
    <message>
        <source>Show on a Map</source>
        <translation>Mostrar en un mapa</translation>
    </message>
    <message>
        <source>Coordinates left in the picture by the camera. This is personal data: it belongs in the answer to a subject-access request, and opening a map for it contacts OpenStreetMap.</source>
        <translation>Coordenadas que la cámara dejó en la imagen. Son datos personales: forman parte de la respuesta a una solicitud de acceso, y abrir un mapa para ellas contacta con OpenStreetMap.</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Derechos de autor</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Pie de foto</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Palabras clave</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Asunto</translation>
    </message>
    <message>
        <source>MIME section</source>
        <translation>Sección MIME</translation>
    </message>
    <message>
        <source>Where this part sits inside the message, numbered as RFC 3501 does.</source>
        <translation>Dónde está esta parte dentro del mensaje, numerada como lo hace la RFC 3501.</translation>
    </message>
    <message>
        <source>Message SHA-256</source>
        <translation>SHA-256 del mensaje</translation>
    </message>
    <message>
        <source>Keep until</source>
        <translation>Conservar hasta</translation>
    </message>
    <message>
        <source>Also in one other message</source>
        <translation>También en otro mensaje</translation>
    </message>
    <message>
        <source>Also in %1 other messages</source>
        <translation>También en otros %1 mensajes</translation>
    </message>
    <message>
        <source>Show this message</source>
        <translation>Mostrar este mensaje</translation>
    </message>
    <message>
        <source>The same file, byte for byte. It is stored once and shared, so the copies cost no extra space.</source>
        <translation>El mismo archivo, byte a byte. Se guarda una sola vez y se comparte, así que las copias no ocupan espacio adicional.</translation>
    </message>
    <message>
        <source>Information: %1</source>
        <translation>Información: %1</translation>
    </message>
    <message>
        <source>Save Attachment</source>
        <translation>Guardar adjunto</translation>
    </message>
    <message>
        <source>Unpacked from %1 · %2 · %3</source>
        <translation>Extraído de %1 · %2 · %3</translation>
    </message>
    <message>
        <source>Cannot open this file</source>
        <translation>No se puede abrir este archivo</translation>
    </message>
    <message>
        <source>It could not be written out for preview.</source>
        <translation>No se pudo escribir para la vista previa.</translation>
    </message>
    <message>
        <source>Preview %1 — or drag it out</source>
        <translation>Vista previa de %1 – o arrástrelo fuera</translation>
    </message>
    <message>
        <source>Show Information</source>
        <translation>Mostrar información</translation>
    </message>
    <message>
        <source>%1 — unpacked from %2</source>
        <translation>%1 – extraído de %2</translation>
    </message>
    <message>
        <source>Packed inside %1</source>
        <translation>Empaquetado en %1</translation>
    </message>
    <message>
        <source>Could not extract: %@</source>
        <translation>No se pudo extraer: %@</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Taken with</source>
        <translation>Tomada con</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Cámara</translation>
    </message>
    <message>
        <source>Lens</source>
        <translation>Objetivo</translation>
    </message>
    <message>
        <source>Taken</source>
        <translation>Tomada</translation>
    </message>
    <message>
        <source>Digitised</source>
        <translation>Digitalizada</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposición</translation>
    </message>
    <message>
        <source>Aperture</source>
        <translation>Apertura</translation>
    </message>
    <message>
        <source>Focal length</source>
        <translation>Distancia focal</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Dónde</translation>
    </message>
    <message>
        <source>Described as</source>
        <translation>Descrito como</translation>
    </message>
    <message>
        <source>This attachment could not be extracted.</source>
        <translation>No se pudo extraer este adjunto.</translation>
    </message>
    <message>
        <source>This file</source>
        <translation>Este archivo</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelado</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Cuándo</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Repetición</translation>
    </message>
    <message>
        <source>Organiser</source>
        <translation>Organizador</translation>
    </message>
    <message>
        <source>Attendees (%1)</source>
        <translation>Asistentes (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Recordatorio</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Enlace</translation>
    </message>
    <message>
        <source>Not stated</source>
        <translation>No indicado</translation>
    </message>
    <message>
        <source> — all day</source>
        <translation> — todo el día</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 minuto</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 minutos</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 hora</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 horas</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>No reason was given</source>
        <translation>No se indicó ningún motivo</translation>
    </message>
    <message>
        <source>participants: %@</source>
        <translation>participantes: %@</translation>
    </message>
    <message>
        <source>mailboxes: %@</source>
        <translation>buzones: %@</translation>
    </message>
    <message>
        <source>terms: %@</source>
        <translation>términos: %@</translation>
    </message>
    <message>
        <source>from %@</source>
        <translation>desde %@</translation>
    </message>
    <message>
        <source>to %@</source>
        <translation>hasta %@</translation>
    </message>
    <message>
        <source>one pinned message</source>
        <translation>un mensaje fijado</translation>
    </message>
    <message>
        <source>%@ pinned messages</source>
        <translation>%@ mensajes fijados</translation>
    </message>
    <message>
        <source>no criteria</source>
        <translation>sin criterios</translation>
    </message>
    <message>
        <source>Report only — never delete anything</source>
        <translation>Solo informar — no eliminar nunca nada</translation>
    </message>
    <message>
        <source>Allow manual disposal after review</source>
        <translation>Permitir la eliminación manual tras la revisión</translation>
    </message>
    <message>
        <source>SEC 17a-4 requires a duplicate copy on separate media — configure a mirror target.</source>
        <translation>SEC 17a-4 exige una copia duplicada en un soporte separado — configure un destino espejo.</translation>
    </message>
    <message>
        <source>Classification rules: %@</source>
        <translation>Reglas de clasificación: %@</translation>
    </message>
    <message>
        <source>Nothing is ever deleted on a schedule — there is no automatic disposal in any setting.</source>
        <translation>Nunca se elimina nada según un calendario — ningún ajuste permite la eliminación automática.</translation>
    </message>
    <message>
        <source>Disposal: %@</source>
        <translation>Eliminación: %@</translation>
    </message>
    <message>
        <source>Crypto-shredding for erasure requests: %@</source>
        <translation>Borrado criptográfico para solicitudes de supresión: %@</translation>
    </message>
    <message>
        <source>WORM enforcement: %@</source>
        <translation>Protección WORM: %@</translation>
    </message>
    <message>
        <source>Minimum retention: %@</source>
        <translation>Conservación mínima: %@</translation>
    </message>
    <message>
        <source>Regimes: %@</source>
        <translation>Regímenes: %@</translation>
    </message>
    <message>
        <source>Regimes: none</source>
        <translation>Regímenes: ninguno</translation>
    </message>
    <message>
        <source>Expired messages are listed so you can see what is past its period. Nothing is ever deleted.</source>
        <translation>Los mensajes vencidos se listan para que vea qué ha superado su plazo. Nunca se elimina nada.</translation>
    </message>
    <message>
        <source>Expired messages may be disposed of by a named person after review. Nothing happens on a schedule.</source>
        <translation>Los mensajes vencidos pueden ser eliminados por una persona identificada tras la revisión. Nada ocurre según un calendario.</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages examined</source>
        <translation>
            <numerusform>%@ mensaje examinado</numerusform>
            <numerusform>%@ mensajes examinados</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ held back by a legal hold</source>
        <translation>%@ retenidos por una retención legal</translation>
    </message>
    <message>
        <source>next reaches the end of its period on %@</source>
        <translation>el siguiente llega al final de su plazo el %@</translation>
    </message>
    <message>
        <source>%@ within 90 days</source>
        <translation>%@ en los próximos 90 días</translation>
    </message>
    <message>
        <source>nothing in the archive has an expiry date yet</source>
        <translation>nada en el archivo tiene aún fecha de vencimiento</translation>
    </message>
    <message>
        <source>All %@</source>
        <translation>Todo: %@</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Todo</translation>
    </message>
    <message numerus="yes">
        <source>Erased %@ messages</source>
        <translation>
            <numerusform>%@ mensaje borrado</numerusform>
            <numerusform>%@ mensajes borrados</numerusform>
        </translation>
    </message>
    <message>
        <source>, %@ kept under legal hold</source>
        <translation>, %@ conservados bajo retención legal</translation>
    </message>
    <message>
        <source>Nothing was erased</source>
        <translation>No se ha borrado nada</translation>
    </message>
    <message>
        <source>The erasure did not finish</source>
        <translation>El borrado no ha terminado</translation>
    </message>
    <message>
        <source>Nothing was disposed of</source>
        <translation>No se ha eliminado nada</translation>
    </message>
    <message>
        <source>The disposal did not finish</source>
        <translation>La eliminación no ha terminado</translation>
    </message>
    <message>
        <source>, %@ kept: stored unencrypted, with no key to destroy</source>
        <translation>, %@ conservados: guardados sin cifrar, sin clave que destruir</translation>
    </message>
    <message numerus="yes">
        <source>%@ of the messages past their period were stored unencrypted, before crypto-shredding was turned on: they have no key to destroy, so they cannot be disposed of and stay in the archive until the archive is converted: “Convert to Another Format…” stores every message encrypted in the new archive, where they can be disposed of.</source>
        <translation>
            <numerusform>Uno de los mensajes con el plazo vencido se guardó sin cifrar, antes de activar el crypto-shredding: no tiene clave que destruir, así que no puede eliminarse y sigue en el archivo hasta que se convierta: «Convertir a otro formato…» guarda cada mensaje cifrado en el archivo nuevo, donde puede eliminarse.</numerusform>
            <numerusform>%@ de los mensajes con el plazo vencido se guardaron sin cifrar, antes de activar el crypto-shredding: no tienen clave que destruir, así que no pueden eliminarse y siguen en el archivo hasta que se convierta: «Convertir a otro formato…» guarda cada mensaje cifrado en el archivo nuevo, donde pueden eliminarse.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ of these were stored unencrypted, before crypto-shredding was turned on: they have no key to destroy, so they cannot be erased and stay in the archive until the archive is converted: “Convert to Another Format…” stores every message encrypted in the new archive, where they can be erased.</source>
        <translation>
            <numerusform>Uno de ellos se guardó sin cifrar, antes de activar el crypto-shredding: no tiene clave que destruir, así que no puede borrarse y sigue en el archivo hasta que se convierta: «Convertir a otro formato…» guarda cada mensaje cifrado en el archivo nuevo, donde puede borrarse.</numerusform>
            <numerusform>%@ de ellos se guardaron sin cifrar, antes de activar el crypto-shredding: no tienen clave que destruir, así que no pueden borrarse y siguen en el archivo hasta que se convierta: «Convertir a otro formato…» guarda cada mensaje cifrado en el archivo nuevo, donde pueden borrarse.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Hold &quot;%@&quot; covers %@ messages</source>
        <translation>
            <numerusform>La retención «%@» abarca %@ mensaje</numerusform>
            <numerusform>La retención «%@» abarca %@ mensajes</numerusform>
        </translation>
    </message>
    <message>
        <source>Released hold &quot;%@&quot;</source>
        <translation>Retención «%@» levantada</translation>
    </message>
    <message numerus="yes">
        <source>Disposed of %@ messages</source>
        <translation>
            <numerusform>%@ mensaje eliminado</numerusform>
            <numerusform>%@ mensajes eliminados</numerusform>
        </translation>
    </message>
    <message>
        <source>, %@ no longer expired</source>
        <translation>, %@ ya no vencidos</translation>
    </message>
    <message>
        <source>Retention policy updated — %@</source>
        <translation>Política de conservación actualizada — %@</translation>
    </message>
    <message>
        <source>Reclassified: %@. Nothing was deleted.</source>
        <translation>Reclasificado: %@. No se eliminó nada.</translation>
    </message>
    <message>
        <source>Set up automatic collection</source>
        <translation>Configurar la recogida automática</translation>
    </message>
    <message>
        <source>Record it in the policy</source>
        <translation>Registrarlo en la política</translation>
    </message>
    <message>
        <source>Run a control now</source>
        <translation>Realizar un control ahora</translation>
    </message>
    <message>
        <source>Seal now</source>
        <translation>Sellar ahora</translation>
    </message>
    <message>
        <source>Entry #%1 · %2</source>
        <translation>Entrada n.º %1 · %2</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Quién</translation>
    </message>
    <message>
        <source>Recorded with the entry</source>
        <translation>Registrado con la entrada</translation>
    </message>
    <message>
        <source>Place in the chain</source>
        <translation>Lugar en la cadena</translation>
    </message>
    <message>
        <source>Digest of the entry before</source>
        <translation>Huella de la entrada anterior</translation>
    </message>
    <message>
        <source>Digest of this entry</source>
        <translation>Huella de esta entrada</translation>
    </message>
    <message>
        <source>Each entry is hashed together with the one before it, so altering or removing any entry changes the digest of every entry after it. That is what makes the chain evidence rather than a log.</source>
        <translation>Cada entrada se resume junto con la anterior, así que alterar o quitar una entrada cambia la huella de todas las posteriores. Eso es lo que convierte la cadena en prueba y no en un simple registro.</translation>
    </message>
    <message>
        <source>Which entries to show</source>
        <translation>Qué entradas mostrar</translation>
    </message>
    <message>
        <source>Search the journal</source>
        <translation>Buscar en el registro</translation>
    </message>
    <message>
        <source>One entry</source>
        <translation>Una entrada</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 entradas</translation>
    </message>
    <message>
        <source>Newest %1 entries</source>
        <translation>Las %1 entradas más recientes</translation>
    </message>
    <message>
        <source>All %1</source>
        <translation>Todo: %1</translation>
    </message>
    <message>
        <source>    %1</source>
        <translation>    %1</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Mostrar detalles</translation>
    </message>
    <message>
        <source>Copy Entry</source>
        <translation>Copiar entrada</translation>
    </message>
    <message>
        <source>Copy Digest</source>
        <translation>Copiar huella</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Verificar</translation>
    </message>
    <message>
        <source>Deep Verify</source>
        <translation>Verificación a fondo</translation>
    </message>
    <message>
        <source>Re-read and re-hash every message</source>
        <translation>Volver a leer y resumir cada mensaje</translation>
    </message>
    <message>
        <source>Seal Now</source>
        <translation>Sellar ahora</translation>
    </message>
    <message>
        <source>Policy</source>
        <translation>Política</translation>
    </message>
    <message>
        <source>No report yet</source>
        <translation>Aún no hay informe</translation>
    </message>
    <message>
        <source>Run a verification to produce one.</source>
        <translation>Ejecute una verificación para generar uno.</translation>
    </message>
    <message>
        <source>Minimum retention %1 years</source>
        <translation>Conservación mínima %1 años</translation>
    </message>
    <message>
        <source>write protection on</source>
        <translation>protección contra escritura activada</translation>
    </message>
    <message>
        <source>write protection off</source>
        <translation>protección contra escritura desactivada</translation>
    </message>
    <message>
        <source>erasure possible by crypto-shredding</source>
        <translation>borrado posible mediante destrucción de claves</translation>
    </message>
    <message>
        <source>erasure not configured</source>
        <translation>borrado no configurado</translation>
    </message>
    <message>
        <source>One check failed</source>
        <translation>Una comprobación falló</translation>
    </message>
    <message>
        <source>%1 checks failed</source>
        <translation>%1 comprobaciones fallaron</translation>
    </message>
    <message>
        <source>Technically sound · one requirement outstanding</source>
        <translation>Técnicamente correcto · un requisito pendiente</translation>
    </message>
    <message>
        <source>Technically sound · %1 requirements outstanding</source>
        <translation>Técnicamente correcto · %1 requisitos pendientes</translation>
    </message>
    <message>
        <source>The outstanding items are organisational. No program can satisfy them, and this one does not claim to.</source>
        <translation>Los puntos pendientes son organizativos. Ningún programa puede cumplirlos, y este no pretende hacerlo.</translation>
    </message>
    <message>
        <source>Generated %1</source>
        <translation>Generado el %1</translation>
    </message>
    <message>
        <source>messages</source>
        <translation>mensajes</translation>
    </message>
    <message>
        <source>nothing stored yet</source>
        <translation>aún no hay nada guardado</translation>
    </message>
    <message>
        <source>of original size</source>
        <translation>del tamaño original</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Comprobaciones</translation>
    </message>
    <message>
        <source>Chain head</source>
        <translation>Cabeza de la cadena</translation>
    </message>
    <message>
        <source>Latest seal</source>
        <translation>Último sello</translation>
    </message>
    <message>
        <source>#%1 · %2 · %3 entries · %4</source>
        <translation>n.º %1 · %2 · %3 entradas · %4</translation>
    </message>
    <message>
        <source>Signing key</source>
        <translation>Clave de firma</translation>
    </message>
    <message>
        <source>Active holds</source>
        <translation>Retenciones activas</translation>
    </message>
    <message>
        <source>Expiring ≤ 90 days</source>
        <translation>Vencen en ≤ 90 días</translation>
    </message>
    <message>
        <source>An export carries this report, the full audit journal and every seal, so an examiner can verify the archive without this app.</source>
        <translation>Una exportación lleva este informe, el registro de auditoría completo y cada sello, para que un examinador pueda verificar el archivo sin esta aplicación.</translation>
    </message>
    <message>
        <source>Audit chain</source>
        <translation>Cadena de auditoría</translation>
    </message>
    <message>
        <source>Entries shown</source>
        <translation>Entradas mostradas</translation>
    </message>
    <message>
        <source>Oldest shown</source>
        <translation>Más antigua mostrada</translation>
    </message>
    <message>
        <source>Newest shown</source>
        <translation>Más reciente mostrada</translation>
    </message>
    <message>
        <source>Every entry carries the digest of the one before it, so an entry cannot be altered or removed without breaking every entry after it. The chain lives outside the database and survives its loss.</source>
        <translation>Cada entrada lleva la huella de la anterior, así que no se puede alterar ni quitar una entrada sin romper todas las posteriores. La cadena vive fuera de la base de datos y sobrevive a su pérdida.</translation>
    </message>
    <message>
        <source>Verify the chain now</source>
        <translation>Verificar la cadena ahora</translation>
    </message>
    <message>
        <source>Legal holds</source>
        <translation>Retenciones legales</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Activas</translation>
    </message>
    <message>
        <source>Released</source>
        <translation>Levantadas</translation>
    </message>
    <message>
        <source>Messages frozen</source>
        <translation>Mensajes congelados</translation>
    </message>
    <message>
        <source>Nothing is frozen. Messages are disposable once their retention period ends and someone approves it.</source>
        <translation>Nada está congelado. Los mensajes pueden eliminarse cuando termina su plazo de conservación y alguien lo aprueba.</translation>
    </message>
    <message>
        <source>A message under an active hold cannot be disposed of and cannot be erased on request, whatever its retention period says. Releasing a hold is recorded in the audit chain like everything else.</source>
        <translation>Un mensaje bajo una retención activa no puede eliminarse ni borrarse a petición, diga lo que diga su plazo de conservación. Levantar una retención queda registrado en la cadena de auditoría como todo lo demás.</translation>
    </message>
    <message>
        <source>covers nothing — no criteria recorded</source>
        <translation>no abarca nada — no hay criterios registrados</translation>
    </message>
    <message>
        <source>Minimum period</source>
        <translation>Plazo mínimo</translation>
    </message>
    <message>
        <source>On expiry</source>
        <translation>Al vencer</translation>
    </message>
    <message>
        <source>report only</source>
        <translation>solo informar</translation>
    </message>
    <message>
        <source>manual approval</source>
        <translation>aprobación manual</translation>
    </message>
    <message>
        <source>Past their period</source>
        <translation>Plazo superado</translation>
    </message>
    <message>
        <source>An elapsed period is permission to dispose, not an instruction. Nothing is ever deleted automatically, in any configuration. Disposal takes a named approval and a typed confirmation, and each message is re-checked against its holds at that moment.</source>
        <translation>Un plazo vencido es un permiso para eliminar, no una orden. Nunca se elimina nada automáticamente, en ninguna configuración. La eliminación requiere una aprobación con nombre y una confirmación escrita, y cada mensaje se vuelve a comprobar en ese momento frente a sus retenciones.</translation>
    </message>
    <message>
        <source>Pick a sender to see everything they appear in — as the sender, a recipient or in copy.</source>
        <translation>Elija un remitente para ver todo aquello en lo que aparece: como remitente, destinatario o en copia.</translation>
    </message>
    <message numerus="yes">
        <source>Dispose of %1 messages</source>
        <translation>
            <numerusform>Eliminar %1 mensaje</numerusform>
            <numerusform>Eliminar %1 mensajes</numerusform>
        </translation>
    </message>
    <message>
        <source>These are the messages you just reviewed, all past their retention period and none under a legal hold. Their content keys will be destroyed, which makes the bodies unrecoverable; the pack files and the audit chain are left untouched. Each message is re-checked at the moment of disposal, so anything placed under a hold since the review is skipped.</source>
        <translation>Son los mensajes que acaba de revisar, todos fuera de su plazo de conservación y ninguno bajo retención legal. Sus claves de contenido se destruirán, lo que hace irrecuperables los cuerpos; los archivos de paquete y la cadena de auditoría no se tocan. Cada mensaje se vuelve a comprobar en el momento de la eliminación, así que se omite todo lo que se haya puesto bajo retención desde la revisión.</translation>
    </message>
    <message>
        <source>Annual disposal, approved by management on …</source>
        <translation>Eliminación anual, aprobada por la dirección el …</translation>
    </message>
    <message>
        <source>Type %1 to confirm</source>
        <translation>Escriba %1 para confirmar</translation>
    </message>
    <message>
        <source>Dispose</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <source>New Hold</source>
        <translation>Nueva retención</translation>
    </message>
    <message>
        <source>Nothing is under legal hold</source>
        <translation>Nada está bajo retención legal</translation>
    </message>
    <message>
        <source>A hold freezes the messages it covers. While it is active they cannot be disposed of when their retention period ends, and an erasure request is refused for them — which is what Art. 17(3)(e) GDPR provides for.</source>
        <translation>Una retención congela los mensajes que abarca. Mientras está activa no pueden eliminarse al terminar su plazo de conservación, y se rechaza para ellos una solicitud de supresión, tal como prevé el art. 17.3.e del RGPD.</translation>
    </message>
    <message>
        <source>What a hold covers</source>
        <translation>Qué abarca una retención</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Personas</translation>
    </message>
    <message>
        <source>every message to, from or copying the addresses you name — a person usually has more than one</source>
        <translation>cada mensaje dirigido a, enviado desde o con copia a las direcciones indicadas; una persona suele tener más de una</translation>
    </message>
    <message>
        <source>everything filed in the mailboxes you choose</source>
        <translation>todo lo archivado en los buzones elegidos</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Palabras</translation>
    </message>
    <message>
        <source>messages mentioning the terms you give</source>
        <translation>los mensajes que mencionan los términos indicados</translation>
    </message>
    <message>
        <source>Named messages</source>
        <translation>Mensajes concretos</translation>
    </message>
    <message>
        <source>specific messages, pinned individually</source>
        <translation>mensajes concretos, fijados uno a uno</translation>
    </message>
    <message>
        <source>Give more than one kind and they narrow each other: these people, in this mailbox, about this matter.</source>
        <translation>Varios tipos a la vez se restringen entre sí: estas personas, en este buzón, sobre este asunto.</translation>
    </message>
    <message>
        <source>A hold is recorded in the audit chain when it is placed and again when it is released, with who placed it and why. Its criteria are recorded too, so it comes back unchanged if the catalog is ever rebuilt.</source>
        <translation>Una retención queda registrada en la cadena de auditoría al imponerse y de nuevo al levantarse, con quién la impuso y por qué. También se registran sus criterios, así que vuelve sin cambios si el catálogo llega a reconstruirse.</translation>
    </message>
    <message>
        <source>Place a Hold…</source>
        <translation>Imponer una retención…</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Levantar</translation>
    </message>
    <message>
        <source>released %1</source>
        <translation>levantada el %1</translation>
    </message>
    <message>
        <source>Custodian %1 · placed %2</source>
        <translation>Custodio %1 · impuesta el %2</translation>
    </message>
    <message>
        <source>Release “%1”</source>
        <translation>Levantar «%1»</translation>
    </message>
    <message>
        <source>Releasing a hold is recorded in the audit chain. Messages it covered fall back under the normal retention schedule.</source>
        <translation>Levantar una retención queda registrado en la cadena de auditoría. Los mensajes que abarcaba vuelven al calendario de conservación normal.</translation>
    </message>
    <message>
        <source>Matter closed, settlement signed, …</source>
        <translation>Asunto cerrado, acuerdo firmado, …</translation>
    </message>
    <message>
        <source>Edit Policy…</source>
        <translation>Editar política…</translation>
    </message>
    <message>
        <source>Dispose Reviewed Messages…</source>
        <translation>Eliminar mensajes revisados…</translation>
    </message>
    <message>
        <source>Disposal is off — this archive never deletes</source>
        <translation>La eliminación está desactivada: este archivo nunca borra</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages have passed their retention period</source>
        <translation>
            <numerusform>%1 mensaje ha superado su plazo de conservación</numerusform>
            <numerusform>%1 mensajes han superado su plazo de conservación</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked at %1</source>
        <translation>Comprobado a las %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Resumen</translation>
    </message>
    <message>
        <source>Past their retention period</source>
        <translation>Plazo de conservación superado</translation>
    </message>
    <message>
        <source>Past their period, not held</source>
        <translation>Plazo superado, no retenidos</translation>
    </message>
    <message>
        <source>Held back by a legal hold</source>
        <translation>Retenidos por una retención legal</translation>
    </message>
    <message>
        <source>none</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Comprobado</translation>
    </message>
    <message>
        <source>Past its period — showing %1 of %2</source>
        <translation>Plazo superado: se muestran %1 de %2</translation>
    </message>
    <message>
        <source>Past its period</source>
        <translation>Plazo superado</translation>
    </message>
    <message>
        <source>%1 · sent %2 · %3</source>
        <translation>%1 · enviado %2 · %3</translation>
    </message>
    <message>
        <source>expired %1</source>
        <translation>vencido el %1</translation>
    </message>
    <message>
        <source>Kept under a legal hold</source>
        <translation>Conservados bajo retención legal</translation>
    </message>
    <message>
        <source>Working out what has passed its statutory retention…</source>
        <translation>Calculando qué ha superado su plazo legal de conservación…</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Check the Sign-In</source>
        <translation>Comprobar el inicio de sesión</translation>
    </message>
    <message>
        <source>Continue Anyway</source>
        <translation>Continuar de todos modos</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Iniciar sincronización</translation>
    </message>
    <message>
        <source>Add Without Collecting</source>
        <translation>Añadir sin recoger</translation>
    </message>
    <message>
        <source>IMAP account</source>
        <translation>Cuenta IMAP</translation>
    </message>
    <message>
        <source>%@ did not say which mailbox this is.</source>
        <translation>%@ no ha indicado de qué buzón se trata.</translation>
    </message>
    <message>
        <source>The sign-in could not be used.</source>
        <translation>No se ha podido usar el inicio de sesión.</translation>
    </message>
    <message>
        <source>%@ mailboxes, %@ messages.</source>
        <translation>%@ buzones, %@ mensajes.</translation>
    </message>
    <message>
        <source>Hello

I would like to archive my mailbox with Vellumbox. The application has to be approved once for our organisation before anyone can sign in.

Please open this link and approve it:

</source>
        <translation>Hola

Me gustaría archivar mi buzón con Vellumbox. La aplicación tiene que aprobarse una vez para nuestra organización antes de que nadie pueda iniciar sesión.

Abre este enlace y apruébala:

</translation>
    </message>
    <message>
        <source>

Vellumbox reads mailboxes and never writes to them. Microsoft offers no read-only permission for IMAP, which is why the approval screen mentions write access.

More about the application: </source>
        <translation>

Vellumbox lee los buzones y nunca escribe en ellos. Microsoft no ofrece un permiso de solo lectura para IMAP; por eso la pantalla de aprobación menciona el acceso de escritura.

Más sobre la aplicación: </translation>
    </message>
    <message>
        <source>Approval for Vellumbox</source>
        <translation>Aprobación de Vellumbox</translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation>Inicio de sesión</translation>
    </message>
    <message>
        <source>Sync IMAP Account</source>
        <translation>Sincronizar cuenta IMAP</translation>
    </message>
    <message>
        <source>Messages are downloaded and archived. Nothing on the server changes: the mailbox is opened with EXAMINE, bodies are fetched with BODY.PEEK so no message is marked as read, and the connection refuses to send any command that would modify a mailbox.</source>
        <translation>Los mensajes se descargan y se archivan. En el servidor no cambia nada: el buzón se abre con EXAMINE, los contenidos se obtienen con BODY.PEEK para que ningún mensaje se marque como leído, y la conexión se niega a enviar cualquier orden que modificara un buzón.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Probar conexión</translation>
    </message>
    <message>
        <source>New account…</source>
        <translation>Cuenta nueva…</translation>
    </message>
    <message>
        <source>Last synced %1 — only new messages will be fetched.</source>
        <translation>Última sincronización %1: solo se descargarán los mensajes nuevos.</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>Dirección de correo</translation>
    </message>
    <message>
        <source>Recognised from the address. Choose another if it is wrong.</source>
        <translation>Reconocido por la dirección. Elige otro si no es correcto.</translation>
    </message>
    <message>
        <source>Recognised from the MX records of %1 — the servers that receive its mail. Choose another if it is wrong.</source>
        <translation>Reconocido por los registros MX de %1, los servidores que reciben su correo. Elige otro si no es correcto.</translation>
    </message>
    <message>
        <source>Asking %1 who receives its mail…</source>
        <translation>Preguntando a %1 quién recibe su correo…</translation>
    </message>
    <message>
        <source>Sign in with a provider</source>
        <translation>Iniciar sesión con un proveedor</translation>
    </message>
    <message>
        <source>Signed in to %1 as %2</source>
        <translation>Sesión iniciada en %1 como %2</translation>
    </message>
    <message>
        <source>Collecting the mailbox %1 with this sign-in.</source>
        <translation>Con este inicio de sesión se recoge el buzón %1.</translation>
    </message>
    <message>
        <source>The archive renews its own access, so scheduled collection keeps working.</source>
        <translation>El archivo renueva su propio acceso, así que la recogida programada sigue funcionando.</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Cerrar sesión</translation>
    </message>
    <message>
        <source>A free Outlook.com mailbox answers IMAP only once it is switched on, under Settings, Mail, Forwarding and IMAP. The mailbox works in a browser either way, so this is easy to miss.</source>
        <translation>Un buzón gratuito de Outlook.com solo responde por IMAP cuando se activa, en Configuración, Correo, Reenvío e IMAP. El buzón funciona en el navegador de todos modos, así que es fácil pasarlo por alto.</translation>
    </message>
    <message>
        <source>Signed in to %1, but it did not say which mailbox</source>
        <translation>Sesión iniciada en %1, pero sin indicar el buzón</translation>
    </message>
    <message>
        <source>Type the address below. The sign-in already made is kept and used for it.</source>
        <translation>Escribe la dirección abajo. El inicio de sesión ya hecho se conserva y se usa para ella.</translation>
    </message>
    <message>
        <source>Sign in with %1</source>
        <translation>Iniciar sesión con %1</translation>
    </message>
    <message>
        <source>Connects %1. The sign-in happens on %2&apos;s own page — this app never sees the password, and the connection survives a password change.</source>
        <translation>Conecta %1. El inicio de sesión se hace en la propia página de %2: esta app nunca ve la contraseña y la conexión sobrevive a un cambio de contraseña.</translation>
    </message>
    <message>
        <source>Sign In…</source>
        <translation>Iniciar sesión…</translation>
    </message>
    <message>
        <source>A work or school account usually has to be approved once</source>
        <translation>Una cuenta profesional o educativa normalmente tiene que aprobarse una vez</translation>
    </message>
    <message>
        <source>Most %1 organisations do not let one person grant mailbox access for themselves. An administrator approves Vellumbox once and it then works for everybody. A personal account needs none of this.</source>
        <translation>La mayoría de las organizaciones de %1 no permiten que una persona se conceda a sí misma acceso al buzón. Un administrador aprueba Vellumbox una vez y después funciona para todos. Una cuenta personal no necesita nada de esto.</translation>
    </message>
    <message>
        <source>Open the Approval Page…</source>
        <translation>Abrir la página de aprobación…</translation>
    </message>
    <message>
        <source>What an Administrator Has to Do…</source>
        <translation>Qué tiene que hacer un administrador…</translation>
    </message>
    <message>
        <source>Your organisation has to approve Vellumbox once</source>
        <translation>Tu organización tiene que aprobar Vellumbox una vez</translation>
    </message>
    <message>
        <source>%1 does not let one person grant mailbox access for themselves. An administrator opens the link below and approves it once, for everybody. After that this sign-in works normally.</source>
        <translation>%1 no permite que una persona se conceda a sí misma acceso al buzón. Un administrador abre el enlace de abajo y lo aprueba una vez, para todos. Después este inicio de sesión funciona con normalidad.</translation>
    </message>
    <message>
        <source>Email the Administrator…</source>
        <translation>Escribir al administrador…</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copiado</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copiar enlace</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Abrir enlace</translation>
    </message>
    <message>
        <source>Open Myself</source>
        <translation>Abrirlo yo</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Descartar</translation>
    </message>
    <message>
        <source>The link ends on a page that fails to load. The approval is recorded before that happens.</source>
        <translation>El enlace acaba en una página que no carga. La aprobación queda registrada antes.</translation>
    </message>
    <message>
        <source>Credentials</source>
        <translation>Credenciales</translation>
    </message>
    <message>
        <source>Signed in with %1 — there is no password to enter. The connection uses a token the archive renews itself.</source>
        <translation>Sesión iniciada con %1: no hay que escribir ninguna contraseña. La conexión usa un token que el archivo renueva solo.</translation>
    </message>
    <message>
        <source>No password is entered here. %1 refuses one for IMAP whatever it is.</source>
        <translation>Aquí no se escribe ninguna contraseña. %1 la rechaza para IMAP, sea cual sea.</translation>
    </message>
    <message>
        <source>Enter a server and password myself…</source>
        <translation>Introducir yo un servidor y una contraseña…</translation>
    </message>
    <message>
        <source>Without TLS your password and mail travel in the clear. Use port 993 unless this is a local test server.</source>
        <translation>Sin TLS tu contraseña y tu correo viajan sin cifrar. Usa el puerto 993, salvo que sea un servidor de pruebas local.</translation>
    </message>
    <message>
        <source>%1 does not accept your account password here</source>
        <translation>%1 no acepta aquí la contraseña de tu cuenta</translation>
    </message>
    <message>
        <source>Create an app password for Vellumbox and enter that below. Your account password will be refused however correct it is.</source>
        <translation>Crea una contraseña de aplicación para Vellumbox y escríbela abajo. La contraseña de tu cuenta será rechazada por correcta que sea.</translation>
    </message>
    <message>
        <source>%1 has no IMAP server to connect to</source>
        <translation>%1 no tiene un servidor IMAP al que conectarse</translation>
    </message>
    <message>
        <source>Mail is encrypted on %1&apos;s own machines, so it is handed to other programs only through their Bridge — a program running on this computer, on a paid plan. Install and start it, then enter the server, port and password Bridge itself shows.</source>
        <translation>El correo está cifrado en las máquinas de %1, así que solo se entrega a otros programas a través de su Bridge, un programa que se ejecuta en este ordenador con un plan de pago. Instálalo e inícialo, y luego introduce el servidor, el puerto y la contraseña que muestra el propio Bridge.</translation>
    </message>
    <message>
        <source>%1 also signs in with the part before the @. Vellumbox tries %2 as well, so either form works here.</source>
        <translation>%1 también inicia sesión con la parte anterior a la @. Vellumbox prueba también %2, así que aquí funcionan ambas formas.</translation>
    </message>
    <message>
        <source>Create an App Password…</source>
        <translation>Contraseña de aplicación…</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Remember password in the login keyring</source>
        <translation>Recordar en el depósito de claves</translation>
    </message>
    <message>
        <source>Sign in with %1 instead…</source>
        <translation>Iniciar sesión con %1 en su lugar…</translation>
    </message>
    <message>
        <source>The sign-in did not work.</source>
        <translation>El inicio de sesión no ha funcionado.</translation>
    </message>
    <message>
        <source>The account can still be saved — for a server that is down, or an approval still to come. Nothing will be collected until the sign-in works, and no mailboxes can be listed until then. The connection can be corrected later in Accounts.</source>
        <translation>La cuenta puede guardarse igualmente, para un servidor caído o una aprobación pendiente. No se recogerá nada hasta que el inicio de sesión funcione, y hasta entonces no se pueden listar buzones. La conexión puede corregirse más tarde en Cuentas.</translation>
    </message>
    <message>
        <source>Test the connection to pick mailboxes from a list.</source>
        <translation>Prueba la conexión para elegir los buzones de una lista.</translation>
    </message>
    <message>
        <source>comma separated, blank for all</source>
        <translation>separados por comas, vacío para todos</translation>
    </message>
    <message>
        <source>Skip mailboxes containing</source>
        <translation>Omitir buzones que contengan</translation>
    </message>
    <message>
        <source>Date range</source>
        <translation>Intervalo de fechas</translation>
    </message>
    <message>
        <source>Only messages sent after</source>
        <translation>Solo mensajes enviados después de</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Después de</translation>
    </message>
    <message>
        <source>Only messages sent before</source>
        <translation>Solo mensajes enviados antes de</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Antes de</translation>
    </message>
    <message>
        <source>The start date is not before the end date, so nothing would match.</source>
        <translation>La fecha de inicio no es anterior a la de fin, así que no coincidiría nada.</translation>
    </message>
    <message>
        <source>A date range also switches off move detection: a sync that only sees part of a mailbox cannot tell what has left it.</source>
        <translation>Un intervalo de fechas también desactiva la detección de movimientos: una sincronización que solo ve parte de un buzón no puede saber qué ha salido de él.</translation>
    </message>
    <message>
        <source>Tick at least one mailbox: without one there is nothing to collect.</source>
        <translation>Marca al menos un buzón: sin ninguno no hay nada que recoger.</translation>
    </message>
    <message>
        <source>Every mailbox is collected, including Junk and Trash — a genuine message that landed in Junk is exactly the one an archive must not quietly skip. Mailboxes made later are collected too, for as long as all of them are ticked.</source>
        <translation>Se recogen todos los buzones, incluidos Correo no deseado y Papelera: un mensaje auténtico que acabó en el correo no deseado es justo el que un archivo no debe omitir sin avisar. Los buzones creados más adelante también se recogen, mientras todos estén marcados.</translation>
    </message>
    <message>
        <source>Only the ticked mailboxes are collected. A mailbox made later is not among them: tick all of them to have whatever the account gains from now on collected as well.</source>
        <translation>Solo se recogen los buzones marcados. Un buzón creado más adelante no está entre ellos: márcalos todos para que también se recoja lo que la cuenta gane a partir de ahora.</translation>
    </message>
    <message>
        <source>Signing in to %1…</source>
        <translation>Iniciando sesión en %1…</translation>
    </message>
    <message>
        <source>Checks the password and lists the mailboxes. Changes nothing.</source>
        <translation>Comprueba la contraseña y lista los buzones. No cambia nada.</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1.º</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1.º</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1.º</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1.º</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1.º</translation>
    </message>
    <message>
        <source>the 1st</source>
        <translation>el 1</translation>
    </message>
    <message>
        <source>the %1st</source>
        <translation>el %1</translation>
    </message>
    <message>
        <source>the %1nd</source>
        <translation>el %1</translation>
    </message>
    <message>
        <source>the %1rd</source>
        <translation>el %1</translation>
    </message>
    <message>
        <source>the %1th</source>
        <translation>el %1</translation>
    </message>
    <message>
        <source>the last %1</source>
        <translation>último %1</translation>
    </message>
    <message>
        <source>the %1 %2 from the end</source>
        <translation>%1 %2 desde el final</translation>
    </message>
    <message>
        <source>the %1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>the last day</source>
        <translation>el último día</translation>
    </message>
    <message>
        <source>last day</source>
        <translation>último día</translation>
    </message>
    <message>
        <source>the %1 day from the end</source>
        <translation>el %1 día desde el final</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(desconocido)</translation>
    </message>
    <message>
        <source>(untitled event)</source>
        <translation>(evento sin título)</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Provisional</translation>
    </message>
    <message>
        <source>Invitation</source>
        <translation>Invitación</translation>
    </message>
    <message>
        <source>Cancellation</source>
        <translation>Cancelación</translation>
    </message>
    <message>
        <source>Reply to an invitation</source>
        <translation>Respuesta a una invitación</translation>
    </message>
    <message>
        <source>Counter-proposal</source>
        <translation>Contrapropuesta</translation>
    </message>
    <message>
        <source>Published event</source>
        <translation>Evento publicado</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>Aceptado</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Rechazado</translation>
    </message>
    <message>
        <source>No reply yet</source>
        <translation>Aún sin respuesta</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Delegado</translation>
    </message>
    <message>
        <source>Chair</source>
        <translation>Presidencia</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Opcional</translation>
    </message>
    <message>
        <source>For information</source>
        <translation>Para información</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>el %1</translation>
    </message>
    <message>
        <source>at the start</source>
        <translation>al comienzo</translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 día antes</translation>
    </message>
    <message>
        <source>%1 day(s) before</source>
        <translation>%1 día(s) antes</translation>
    </message>
    <message>
        <source>%1 day(s) after</source>
        <translation>%1 día(s) después</translation>
    </message>
    <message>
        <source>%1 hour(s) before</source>
        <translation>%1 hora(s) antes</translation>
    </message>
    <message>
        <source>%1 hour(s) after</source>
        <translation>%1 hora(s) después</translation>
    </message>
    <message>
        <source>%1 minute(s) before</source>
        <translation>%1 minuto(s) antes</translation>
    </message>
    <message>
        <source>%1 minute(s) after</source>
        <translation>%1 minuto(s) después</translation>
    </message>
    <message>
        <source>%1 days before</source>
        <translation>%1 días antes</translation>
    </message>
    <message>
        <source>1 day after</source>
        <translation>1 día después</translation>
    </message>
    <message>
        <source>%1 days after</source>
        <translation>%1 días después</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 hora antes</translation>
    </message>
    <message>
        <source>%1 hours before</source>
        <translation>%1 horas antes</translation>
    </message>
    <message>
        <source>1 hour after</source>
        <translation>1 hora después</translation>
    </message>
    <message>
        <source>%1 hours after</source>
        <translation>%1 horas después</translation>
    </message>
    <message>
        <source>1 minute before</source>
        <translation>1 minuto antes</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 minutos antes</translation>
    </message>
    <message>
        <source>1 minute after</source>
        <translation>1 minuto después</translation>
    </message>
    <message>
        <source>%1 minutes after</source>
        <translation>%1 minutos después</translation>
    </message>
    <message>
        <source>Sound alert</source>
        <translation>Aviso sonoro</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Aviso en pantalla</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Sonido</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Correo electrónico</translation>
    </message>
    <message>
        <source>E-mail alert</source>
        <translation>Aviso por correo electrónico</translation>
    </message>
    <message>
        <source>Every second</source>
        <translation>Cada segundo</translation>
    </message>
    <message>
        <source>Every %1 seconds</source>
        <translation>Cada %1 segundos</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>Cada %1</translation>
    </message>
    <message>
        <source>Every %1 %2</source>
        <translation>Cada %1 %2</translation>
    </message>
    <message>
        <source>Every minute</source>
        <translation>Cada minuto</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>Cada %1 minutos</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Cada hora</translation>
    </message>
    <message>
        <source>Every %1 hours</source>
        <translation>Cada %1 horas</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Cada día</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Cada %1 días</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Cada semana</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>Cada %1 semanas</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Cada mes</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>Cada %1 meses</translation>
    </message>
    <message>
        <source>Every year</source>
        <translation>Cada año</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>Cada %1 años</translation>
    </message>
    <message>
        <source>Frequency: %1</source>
        <translation>Frecuencia: %1</translation>
    </message>
    <message>
        <source>Frequency: %1, interval %2</source>
        <translation>Frecuencia: %1, intervalo %2</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>el %1</translation>
    </message>
    <message>
        <source>on %1 of the month</source>
        <translation>%1 del mes</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>el %1</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>en %1</translation>
    </message>
    <message>
        <source>once</source>
        <translation>una vez</translation>
    </message>
    <message>
        <source>1 time</source>
        <translation>1 vez</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 veces</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>hasta el %1</translation>
    </message>
    <message>
        <source>Fast — quickest to collect</source>
        <translation>Rápida — la recogida más rápida</translation>
    </message>
    <message>
        <source>Balanced — default, and quick to read</source>
        <translation>Equilibrada — predeterminada, y rápida de leer</translation>
    </message>
    <message>
        <source>Smallest — for archives kept rather than read</source>
        <translation>La más compacta — para archivos que se guardan más que se leen</translation>
    </message>
    <message>
        <source>One codec, no comparison. Collecting is as quick as the connection allows and the archive is a few per cent larger than it need be.</source>
        <translation>Un solo códec, sin comparación. La recogida es tan rápida como permite la conexión y el archivo ocupa unos pocos por ciento más de lo necesario.</translation>
    </message>
    <message>
        <source>Tries a second codec on records large enough for it to matter, and reads as fast as Fast does. Right for a mailbox somebody still works in.</source>
        <translation>Prueba un segundo códec en los registros lo bastante grandes para que importe, y se lee tan rápido como «Rápida». Adecuada para un buzón en el que alguien sigue trabajando.</translation>
    </message>
    <message>
        <source>Compresses messages together rather than one at a time, in blocks of four megabytes, with LZMA — the algorithm behind xz. Mail repeats itself between messages far more than within one, and a message compressed on its own cannot use any of that: measured over a mail-shaped corpus this reaches a fifth of the original where one record per message reaches a bit under a third. The cost is paid on reading: opening a message decompresses its whole block, about a tenth of a second, for as long as the archive exists. Right for a mailbox archived because it must be and opened once a decade; wrong for one in daily use. An archive that offers erasure under GDPR Art. 17 keeps one record per message whatever this says, because a key can only be destroyed for a message that was stored on its own.</source>
        <translation>Comprime los mensajes juntos en lugar de uno a uno, en bloques de cuatro megabytes, con LZMA — el algoritmo de xz. El correo se repite mucho más entre mensajes que dentro de uno, y un mensaje comprimido por separado no puede aprovecharlo: medido sobre un corpus de correo, se llega a una quinta parte del original, donde un registro por mensaje llega a algo menos de un tercio. El precio se paga al leer: abrir un mensaje descomprime todo su bloque, alrededor de una décima de segundo, mientras exista el archivo. Adecuada para un buzón que se archiva porque es obligatorio y se abre una vez por década; no para uno de uso diario. Un archivo que ofrece la supresión según el art. 17 RGPD guarda un registro por mensaje en cualquier caso, porque una clave solo puede destruirse para un mensaje almacenado por separado.</translation>
    </message>
    <message>
        <source>Selective erasure of personal data must remain possible without destroying the integrity of the remaining record set.</source>
        <translation>La supresión selectiva de datos personales debe seguir siendo posible sin destruir la integridad del resto de los registros.</translation>
    </message>
    <message>
        <source>WORM storage, duplicate copy stored separately, downloadable index, and access for the designated examining authority.</source>
        <translation>Almacenamiento WORM, copia duplicada guardada por separado, índice descargable y acceso para la autoridad examinadora designada.</translation>
    </message>
    <message>
        <source>Business correspondence</source>
        <translation>Correspondencia comercial</translation>
    </message>
    <message>
        <source>Accounting voucher</source>
        <translation>Comprobante contable</translation>
    </message>
    <message>
        <source>Personnel record</source>
        <translation>Expediente de personal</translation>
    </message>
    <message>
        <source>Transient / no statutory duty</source>
        <translation>Transitorio / sin obligación legal</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Terminado</translation>
    </message>
    <message>
        <source>pack %@ of %@ — %@, %@</source>
        <translation>paquete %1$@ de %2$@ — %3$@, %4$@</translation>
    </message>
    <message>
        <source>Rebuilt: %@, %@ and %@ restored</source>
        <translation>Reconstruido: %1$@, %2$@ y %3$@ restablecidos</translation>
    </message>
    <message>
        <source>Key store backup merged: %@ added, none replaced</source>
        <translation>Copia de seguridad del almacén de claves fusionada: %@ añadidas, ninguna sustituida</translation>
    </message>
    <message>
        <source>Key store backup merged: %@ added, none replaced; %@ can be read again</source>
        <translation>Copia de seguridad del almacén de claves fusionada: %1$@ añadidas, ninguna sustituida; %2$@ se pueden leer de nuevo</translation>
    </message>
    <message>
        <source>Rebuilt: %@, %@ and %@ restored, %@ skipped</source>
        <translation>Reconstruido: %1$@, %2$@ y %3$@ restablecidos, %4$@ omitidos</translation>
    </message>
    <message>
        <source>%@ kept that only journal entries set aside would let go</source>
        <translation>%@ conservados que solo entradas del registro apartadas dejarían ir</translation>
    </message>
    <message numerus="yes">
        <source>%@ legal holds</source>
        <translation>
            <numerusform>%@ retención legal</numerusform>
            <numerusform>%@ retenciones legales</numerusform>
        </translation>
    </message>
    <message>
        <source>No keyring keys found for this archive — it already carries its own.</source>
        <translation>No se encontraron claves del llavero para este archivo: ya lleva las suyas.</translation>
    </message>
    <message>
        <source>Adopted the %@ key into the archive; the keyring is no longer needed.</source>
        <translation>Clave «%@» incorporada al archivo; el llavero ya no es necesario.</translation>
    </message>
    <message>
        <source>Adopted the %@ keys into the archive; the keyring is no longer needed.</source>
        <translation>Claves «%@» incorporadas al archivo; el llavero ya no es necesario.</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages involving %2</source>
        <translation>
            <numerusform>%1 mensaje en el que participa %2</numerusform>
            <numerusform>%1 mensajes en los que participa %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%@+ messages</source>
        <translation>%@+ mensajes</translation>
    </message>
    <message>
        <source>from them</source>
        <translation>de su parte</translation>
    </message>
    <message>
        <source>to them</source>
        <translation>para ellos</translation>
    </message>
    <message>
        <source>with files</source>
        <translation>con archivos</translation>
    </message>
    <message>
        <source>total size</source>
        <translation>tamaño total</translation>
    </message>
    <message>
        <source>period</source>
        <translation>periodo</translation>
    </message>
    <message>
        <source>can be erased</source>
        <translation>se pueden suprimir</translation>
    </message>
    <message>
        <source>under legal hold</source>
        <translation>bajo retención legal</translation>
    </message>
    <message>
        <source>Some may be held back only because a legal hold selects by words that the search index cannot find in every message yet. Rebuild the search index (Archive ▸ Rebuild Search Index), then review again.</source>
        <translation>Puede que algunos solo se retengan porque una retención legal selecciona por palabras que el índice de búsqueda aún no encuentra en todos los mensajes. Reconstruya el índice de búsqueda (Archivo ▸ Reconstruir el índice de búsqueda) y luego revise de nuevo.</translation>
    </message>
    <message>
        <source>already erased</source>
        <translation>ya suprimidos</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>Elegir archivo…</translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation>Elegir carpeta…</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Para:</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>CC:</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>CCO:</translation>
    </message>
    <message>
        <source>A launch with nothing to open puts the last archive you used into the empty window instead of leaving it empty.</source>
        <translation>Un inicio sin nada que abrir pone el último archivo que usó en la ventana vacía en lugar de dejarla vacía.</translation>
    </message>
    <message>
        <source>Signing in with Google and Microsoft</source>
        <translation>Inicio de sesión con Google y Microsoft</translation>
    </message>
    <message>
        <source>Google client ID</source>
        <translation>ID de cliente de Google</translation>
    </message>
    <message>
        <source>Microsoft client ID</source>
        <translation>ID de cliente de Microsoft</translation>
    </message>
    <message>
        <source>Signing in to Gmail or Outlook.com in the browser needs a client ID that you register for this program with Google or Microsoft; the help article on signing in to Gmail says how. Without one, such accounts sign in with an app password.</source>
        <translation>Iniciar sesión en Gmail u Outlook.com en el navegador requiere un ID de cliente que usted registra para este programa en Google o Microsoft; el artículo de ayuda sobre el inicio de sesión en Gmail explica cómo. Sin él, esas cuentas inician sesión con una contraseña de aplicación.</translation>
    </message>
    <message>
        <source>Signing in to %1 in the browser needs a client ID registered with %2, and none is set. Enter it in Settings under Sync, or use an app password with the fields below.</source>
        <translation>Iniciar sesión en %1 en el navegador requiere un ID de cliente registrado en %2, y no hay ninguno. Escríbalo en Ajustes, pestaña Sincronización, o use una contraseña de aplicación con los campos de abajo.</translation>
    </message>
    <message>
        <source>How to Register a Client ID…</source>
        <translation>Cómo registrar un ID de cliente…</translation>
    </message>
    <message>
        <source>%1 stored from %2 of mail — %3 of the original size, %4× smaller</source>
        <translation>%1 guardados de %2 de correo — %3 del tamaño original, %4× más pequeño</translation>
    </message>
    <message>
        <source>not recorded in the archive&apos;s journal: the archive is open read-only</source>
        <translation>no registrado en el diario del archivo: el archivo está abierto en solo lectura</translation>
    </message>
    <message numerus="yes">
        <source>Export stopped after %@ messages — what was written is in %@</source>
        <translation>
            <numerusform>Exportación detenida tras %@ mensaje — lo escrito está en %@</numerusform>
            <numerusform>Exportación detenida tras %@ mensajes — lo escrito está en %@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ attachments embedded</source>
        <translation>
            <numerusform>%@ adjunto incrustado</numerusform>
            <numerusform>%@ adjuntos incrustados</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ PDFs written without their attachments: they could not be embedded</source>
        <translation>
            <numerusform>%@ PDF escrito sin sus adjuntos: no se pudieron incrustar</numerusform>
            <numerusform>%@ PDF escritos sin sus adjuntos: no se pudieron incrustar</numerusform>
        </translation>
    </message>
    <message>
        <source> — some bodies are only in the .eml files, raise the inline budget to include them</source>
        <translation> — algunos cuerpos solo están en los archivos .eml; aumente el presupuesto integrado para incluirlos</translation>
    </message>
    <message>
        <source>%@ is %@ (%@ of the folder)</source>
        <translation>%@ ocupa %@ (%@ de la carpeta)</translation>
    </message>
    <message>
        <source>%@ — waiting for the running import</source>
        <translation>%@ — esperando a la importación en curso</translation>
    </message>
    <message>
        <source>Erasing message %@…</source>
        <translation>Borrando el mensaje %@…</translation>
    </message>
    <message>
        <source>Writing the dropped files: %@ of %@ — Esc stops the drop</source>
        <translation>Escribiendo los archivos soltados: %@ de %@ — Esc cancela la acción de soltar</translation>
    </message>
    <message>
        <source>Saving the note…</source>
        <translation>Guardando la nota…</translation>
    </message>
    <message>
        <source>Saving the account…</source>
        <translation>Guardando la cuenta…</translation>
    </message>
    <message>
        <source>Search index rebuild cancelled — searches find only the messages indexed so far until it is rebuilt</source>
        <translation>Reconstrucción del índice de búsqueda cancelada — las búsquedas solo encuentran los mensajes indexados hasta ahora hasta que se reconstruya</translation>
    </message>
    <message>
        <source>The search index could not be completed: searches may miss messages until it is rebuilt</source>
        <translation>No se pudo completar el índice de búsqueda: las búsquedas pueden pasar por alto mensajes hasta que se reconstruya</translation>
    </message>
    <message>
        <source>Stop rebuilding the search index?</source>
        <translation>¿Detener la reconstrucción del índice de búsqueda?</translation>
    </message>
    <message>
        <source>Closing the window stops the rebuild of the search index. Until it is rebuilt, searches find only the messages indexed so far; the archive says so when it is opened next.</source>
        <translation>Cerrar la ventana detiene la reconstrucción del índice de búsqueda. Hasta que se reconstruya, las búsquedas solo encuentran los mensajes indexados hasta ahora; el archivo lo indica la próxima vez que se abra.</translation>
    </message>
    <message>
        <source>Sealing the chain…</source>
        <translation>Sellando la cadena…</translation>
    </message>
    <message>
        <source>Looking for keys in the keyring…</source>
        <translation>Buscando claves en el llavero…</translation>
    </message>
    <message>
        <source>Changing the compression effort…</source>
        <translation>Cambiando el nivel de compresión…</translation>
    </message>
    <message>
        <source>Erasing the reviewed messages…</source>
        <translation>Borrando los mensajes revisados…</translation>
    </message>
    <message>
        <source>Placing hold &quot;%@&quot;…</source>
        <translation>Aplicando la retención «%@»…</translation>
    </message>
    <message>
        <source>Hold &quot;%@&quot; was not placed</source>
        <translation>La retención «%@» no se ha establecido</translation>
    </message>
    <message>
        <source>Releasing hold &quot;%@&quot;…</source>
        <translation>Levantando la retención «%@»…</translation>
    </message>
    <message>
        <source>Changing the retention policy…</source>
        <translation>Cambiando la política de conservación…</translation>
    </message>
    <message>
        <source>Disposing of the reviewed messages…</source>
        <translation>Eliminando los mensajes revisados…</translation>
    </message>
    <message>
        <source>Recording the organisational facts…</source>
        <translation>Registrando los hechos organizativos…</translation>
    </message>
    <message>
        <source>The duplicate files could not be read</source>
        <translation>No se pudieron leer los archivos duplicados</translation>
    </message>
    <message>
        <source>The senders could not be read: %1</source>
        <translation>No se pudieron leer los remitentes: %1</translation>
    </message>
    <message>
        <source>Rebuild Catalog</source>
        <translation>Reconstruir el catálogo</translation>
    </message>
    <message>
        <source>About the archive just opened</source>
        <translation>Sobre el archivo recién abierto</translation>
    </message>
    <message>
        <source>account</source>
        <translation>cuenta</translation>
    </message>
    <message>
        <source>action</source>
        <translation>acción</translation>
    </message>
    <message>
        <source>attachments</source>
        <translation>adjuntos</translation>
    </message>
    <message>
        <source>by</source>
        <translation>por</translation>
    </message>
    <message>
        <source>criteria</source>
        <translation>criterios</translation>
    </message>
    <message>
        <source>custodian</source>
        <translation>responsable</translation>
    </message>
    <message>
        <source>definition</source>
        <translation>definición</translation>
    </message>
    <message>
        <source>duplicates</source>
        <translation>duplicados</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fallidos</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>carpeta</translation>
    </message>
    <message>
        <source>mailbox</source>
        <translation>buzón</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nombre</translation>
    </message>
    <message>
        <source>note</source>
        <translation>nota</translation>
    </message>
    <message>
        <source>participant</source>
        <translation>participante</translation>
    </message>
    <message>
        <source>reason</source>
        <translation>motivo</translation>
    </message>
    <message>
        <source>rules</source>
        <translation>reglas</translation>
    </message>
    <message>
        <source>source</source>
        <translation>origen</translation>
    </message>
    <message>
        <source>stored</source>
        <translation>almacenados</translation>
    </message>
    <message>
        <source>summary</source>
        <translation>resumen</translation>
    </message>
    <message>
        <source>Expired messages are listed so you can see what is past its period. Nothing is ever deleted, by this app or on a schedule.</source>
        <translation>Los mensajes vencidos se listan para que vea qué ha superado su plazo. Nunca se elimina nada, ni por esta aplicación ni según un calendario.</translation>
    </message>
    <message>
        <source>Expired messages can be disposed of, but only by a person who reviews the list and types a confirmation. There is no scheduled or automatic disposal in any configuration.</source>
        <translation>Los mensajes vencidos pueden eliminarse, pero solo por una persona que revisa la lista y escribe una confirmación. Ninguna configuración prevé una eliminación programada o automática.</translation>
    </message>
    <message>
        <source>no longer in any mailbox on the server — kept here</source>
        <translation>ya no está en ningún buzón del servidor — se conserva aquí</translation>
    </message>
    <message>
        <source>Under an active legal hold — erasure and retention disposal are blocked</source>
        <translation>Bajo una retención legal activa — el borrado y la eliminación por fin de plazo están bloqueados</translation>
    </message>
    <message>
        <source>This message was erased. Its content key has been destroyed; only metadata remains.</source>
        <translation>Este mensaje se borró. Su clave de contenido se ha destruido; solo quedan los metadatos.</translation>
    </message>
    <message>
        <source>Stored whole, but %@ of its parts are not listed: the message has more parts, or parts nested more deeply, than the archive lists of one message, so their attachments are not listed or searched.</source>
        <translation>Guardado completo, pero %@ de sus partes no están enumeradas: el mensaje tiene más partes, o partes anidadas a más profundidad, de las que el archivo enumera de un mensaje, así que sus adjuntos no se enumeran ni se buscan.</translation>
    </message>
    <message>
        <source>Stored whole, but %@ of its addresses are not listed: the message has more than the archive lists of one message, so a search does not find them.</source>
        <translation>Guardado completo, pero %@ de sus direcciones no están enumeradas: el mensaje tiene más de las que el archivo enumera de un mensaje, así que una búsqueda no las encuentra.</translation>
    </message>
    <message>
        <source>Portable HTML — browsable and searchable anywhere</source>
        <translation>HTML portátil — navegable y con búsqueda en cualquier lugar</translation>
    </message>
    <message>
        <source>mbox (mboxrd) — one file per mailbox</source>
        <translation>mbox (mboxrd) — un archivo por buzón</translation>
    </message>
    <message>
        <source>Maildir — one file per message, in cur/new/tmp</source>
        <translation>Maildir — un archivo por mensaje, en cur/new/tmp</translation>
    </message>
    <message>
        <source>Individual .eml files — one per message</source>
        <translation>Archivos .eml individuales — uno por mensaje</translation>
    </message>
    <message>
        <source>PDF — one file per message, to read without a mail client</source>
        <translation>PDF — un archivo por mensaje, para leer sin cliente de correo</translation>
    </message>
    <message>
        <source>A single index.html that reads and searches the whole export with no server and nothing installed, alongside the original .eml files and the attachments.</source>
        <translation>Un único index.html que lee y busca en toda la exportación sin servidor ni nada instalado, junto a los archivos .eml originales y los adjuntos.</translation>
    </message>
    <message>
        <source>The format Thunderbird, Apple Mail and most migration tools import. `From ` lines inside messages are quoted the mboxrd way, so nothing is corrupted by the concatenation.</source>
        <translation>El formato que importan Thunderbird, Apple Mail y la mayoría de las herramientas de migración. Las líneas `From ` dentro de los mensajes se protegen al modo mboxrd, de modo que la concatenación no corrompe nada.</translation>
    </message>
    <message>
        <source>One file per message in cur/new/tmp. What Dovecot and most Linux mail servers read directly.</source>
        <translation>Un archivo por mensaje en cur/new/tmp. Lo que Dovecot y la mayoría de los servidores de correo Linux leen directamente.</translation>
    </message>
    <message>
        <source>One RFC 5322 file per message, opened by every mail client and by the file manager&apos;s preview. The plainest option, and the largest on disk.</source>
        <translation>Un archivo RFC 5322 por mensaje, que abre cualquier cliente de correo y la vista previa del gestor de archivos. La opción más sencilla y la que más ocupa en disco.</translation>
    </message>
    <message>
        <source>One PDF per message, for the file that goes to somebody who will not open a mail client. Each page carries the archive it came from and the message&apos;s SHA-256, so the rendering can be tied back to the bytes — which the .eml export beside it holds.</source>
        <translation>Un PDF por mensaje, para el expediente que va a alguien que no abrirá un cliente de correo. Cada página lleva el archivo del que procede y el SHA-256 del mensaje, de modo que la representación puede vincularse a los bytes — que contiene la exportación .eml que la acompaña.</translation>
    </message>
    <message numerus="yes">
        <source>%@ · %@ years %@</source>
        <translation>
            <numerusform>%1$@ · %2$@ año %3$@</numerusform>
            <numerusform>%1$@ · %2$@ años %3$@</numerusform>
        </translation>
    </message>
    <message>
        <source>class</source>
        <translation>clase</translation>
    </message>
    <message>
        <source>origin</source>
        <translation>origen</translation>
    </message>
    <message>
        <source>size</source>
        <translation>tamaño</translation>
    </message>
    <message>
        <source>Creating %@</source>
        <translation>Creando %@</translation>
    </message>
    <message>
        <source>Opening %@</source>
        <translation>Abriendo %@</translation>
    </message>
    <message>
        <source>added</source>
        <translation>añadidos</translation>
    </message>
    <message>
        <source>adopted</source>
        <translation>adoptados</translation>
    </message>
    <message>
        <source>at</source>
        <translation>el</translation>
    </message>
    <message>
        <source>author</source>
        <translation>autor</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelado</translation>
    </message>
    <message>
        <source>chain</source>
        <translation>cadena</translation>
    </message>
    <message>
        <source>checks</source>
        <translation>comprobaciones</translation>
    </message>
    <message>
        <source>classes</source>
        <translation>clases</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>códec</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>color</translation>
    </message>
    <message>
        <source>compression</source>
        <translation>compresión</translation>
    </message>
    <message>
        <source>control</source>
        <translation>control</translation>
    </message>
    <message>
        <source>deep</source>
        <translation>a fondo</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>eliminados</translation>
    </message>
    <message>
        <source>departed</source>
        <translation>salidos</translation>
    </message>
    <message>
        <source>detail</source>
        <translation>detalle</translation>
    </message>
    <message>
        <source>dictionary</source>
        <translation>diccionario</translation>
    </message>
    <message>
        <source>disposal</source>
        <translation>eliminación</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>entradas</translation>
    </message>
    <message>
        <source>error</source>
        <translation>error</translation>
    </message>
    <message>
        <source>estimated</source>
        <translation>estimados</translation>
    </message>
    <message>
        <source>evidence</source>
        <translation>pruebas</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>sí</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>included</source>
        <translation>incluidos</translation>
    </message>
    <message>
        <source>headers only</source>
        <translation>solo cabeceras</translation>
    </message>
    <message>
        <source>received</source>
        <translation>recibido</translation>
    </message>
    <message>
        <source>reconstructed</source>
        <translation>reconstruido</translation>
    </message>
    <message>
        <source>index rules changed</source>
        <translation>reglas del índice cambiadas</translation>
    </message>
    <message>
        <source>no content key could be read from keys/content-keys.sqlite</source>
        <translation>no se pudo leer ninguna clave de contenido de keys/content-keys.sqlite</translation>
    </message>
    <message>
        <source>released before it was carried over</source>
        <translation>liberada antes de trasladarse</translation>
    </message>
    <message>
        <source>printed</source>
        <translation>impreso</translation>
    </message>
    <message>
        <source>table</source>
        <translation>tabla</translation>
    </message>
    <message>
        <source>file</source>
        <translation>archivo</translation>
    </message>
    <message>
        <source>format</source>
        <translation>formato</translation>
    </message>
    <message>
        <source>from</source>
        <translation>de</translation>
    </message>
    <message>
        <source>hits</source>
        <translation>resultados</translation>
    </message>
    <message>
        <source>server</source>
        <translation>servidor</translation>
    </message>
    <message>
        <source>identifier</source>
        <translation>identificador</translation>
    </message>
    <message>
        <source>into</source>
        <translation>en</translation>
    </message>
    <message>
        <source>item</source>
        <translation>elemento</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>conservados</translation>
    </message>
    <message>
        <source>key</source>
        <translation>clave</translation>
    </message>
    <message>
        <source>language</source>
        <translation>idioma</translation>
    </message>
    <message>
        <source>limit</source>
        <translation>límite</translation>
    </message>
    <message>
        <source>mailboxes</source>
        <translation>buzones</translation>
    </message>
    <message>
        <source>matches</source>
        <translation>coincidencias</translation>
    </message>
    <message>
        <source>method</source>
        <translation>método</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>ausentes</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>modo</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>movidos</translation>
    </message>
    <message>
        <source>notes</source>
        <translation>notas</translation>
    </message>
    <message>
        <source>outstanding</source>
        <translation>pendientes</translation>
    </message>
    <message>
        <source>path</source>
        <translation>ruta</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>problema</translation>
    </message>
    <message>
        <source>procedure</source>
        <translation>procedimiento</translation>
    </message>
    <message>
        <source>regimes</source>
        <translation>normativas</translation>
    </message>
    <message>
        <source>reindexed</source>
        <translation>reindexados</translation>
    </message>
    <message>
        <source>repair</source>
        <translation>reparación</translation>
    </message>
    <message>
        <source>result</source>
        <translation>resultado</translation>
    </message>
    <message>
        <source>returned</source>
        <translation>devueltos</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>filas</translation>
    </message>
    <message>
        <source>rule</source>
        <translation>regla</translation>
    </message>
    <message>
        <source>run</source>
        <translation>ejecución</translation>
    </message>
    <message>
        <source>schedule</source>
        <translation>programación</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>ajustes</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>omitidos</translation>
    </message>
    <message>
        <source>statement</source>
        <translation>declaración</translation>
    </message>
    <message>
        <source>subject</source>
        <translation>asunto</translation>
    </message>
    <message>
        <source>tag</source>
        <translation>etiqueta</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>etiquetas</translation>
    </message>
    <message>
        <source>team</source>
        <translation>equipo</translation>
    </message>
    <message>
        <source>title</source>
        <translation>título</translation>
    </message>
    <message>
        <source>to</source>
        <translation>a</translation>
    </message>
    <message>
        <source>viewer</source>
        <translation>visor</translation>
    </message>
    <message>
        <source>was</source>
        <translation>era</translation>
    </message>
    <message>
        <source>why</source>
        <translation>motivo</translation>
    </message>
    <message>
        <source>written</source>
        <translation>escritos</translation>
    </message>
    <message>
        <source>Immutability, proof of integrity and legibility over 10 years; storage on unalterable media or with equivalent technical protection (GeBüV Art. 9).</source>
        <translation>Inalterabilidad, prueba de integridad y legibilidad durante 10 años; conservación en soportes inalterables o con una protección técnica equivalente (GeBüV art. 9).</translation>
    </message>
    <message>
        <source>Traceability, completeness, immutability and machine evaluability; procedural documentation required.</source>
        <translation>Trazabilidad, integridad, inalterabilidad y evaluabilidad automática; documentación del procedimiento obligatoria.</translation>
    </message>
    <message>
        <source>Another provider</source>
        <translation>Otro proveedor</translation>
    </message>
    <message>
        <source>Sign in on %@&apos;s own page. No password is entered here.</source>
        <translation>Inicio de sesión en la página de %@. Aquí no se introduce ninguna contraseña.</translation>
    </message>
    <message>
        <source>Your ordinary mailbox password. The server is filled in below.</source>
        <translation>La contraseña habitual de su buzón. El servidor ya figura abajo.</translation>
    </message>
    <message>
        <source>Needs a password made for this program. Your account password will be refused.</source>
        <translation>Necesita una contraseña creada para este programa. La contraseña de su cuenta será rechazada.</translation>
    </message>
    <message>
        <source>Reached only through the program %@ provides for it, running on this computer.</source>
        <translation>Accesible solo mediante el programa que %@ ofrece para ello, en ejecución en este ordenador.</translation>
    </message>
    <message>
        <source>Enter the server, port and password from your provider.</source>
        <translation>Introduzca el servidor, el puerto y la contraseña de su proveedor.</translation>
    </message>
    <message>
        <source>ZIP archive</source>
        <translation>Archivo ZIP</translation>
    </message>
    <message>
        <source>TAR archive</source>
        <translation>Archivo TAR</translation>
    </message>
    <message>
        <source>7-Zip archive</source>
        <translation>Archivo 7-Zip</translation>
    </message>
    <message>
        <source>RAR archive</source>
        <translation>Archivo RAR</translation>
    </message>
    <message>
        <source>Unrecognised container</source>
        <translation>Contenedor no reconocido</translation>
    </message>
    <message>
        <source>Unpacked from gzip.</source>
        <translation>Descomprimido de gzip.</translation>
    </message>
    <message>
        <source>Unpacked from bzip2.</source>
        <translation>Descomprimido de bzip2.</translation>
    </message>
    <message>
        <source>The gzip stream could not be decompressed: it is damaged or cut short, or unpacks to more than 256 MB.</source>
        <translation>No se pudo descomprimir el flujo gzip: está dañado o cortado, o descomprimido supera 256 MB.</translation>
    </message>
    <message>
        <source>The bzip2 stream could not be decompressed: it is damaged, or unpacks to more than 256 MB.</source>
        <translation>No se pudo descomprimir el flujo bzip2: está dañado, o descomprimido supera 256 MB.</translation>
    </message>
    <message>
        <source>7-Zip archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un archivo 7-Zip necesita una herramienta que esta aplicación no incluye. Ábralo en la aplicación que lo maneja, o guárdelo antes.</translation>
    </message>
    <message>
        <source>RAR archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un archivo RAR necesita una herramienta que esta aplicación no incluye. Ábralo en la aplicación que lo maneja, o guárdelo antes.</translation>
    </message>
    <message>
        <source>xz needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un archivo xz necesita una herramienta que esta aplicación no incluye. Ábralo en la aplicación que lo maneja, o guárdelo antes.</translation>
    </message>
    <message>
        <source>compress (.Z) needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un archivo compress (.Z) necesita una herramienta que esta aplicación no incluye. Ábralo en la aplicación que lo maneja, o guárdelo antes.</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages could not be drawn and were set plainly</source>
        <translation>
            <numerusform>%@ mensaje no se pudo representar y se compuso de forma sencilla</numerusform>
            <numerusform>%@ mensajes no se pudieron representar y se compusieron de forma sencilla</numerusform>
        </translation>
    </message>
    <message>
        <source>Portable export: %@, %@</source>
        <translation>Exportación portátil: %@, %@</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages</source>
        <translation>
            <numerusform>%@ mensaje</numerusform>
            <numerusform>%@ mensajes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ attachments</source>
        <translation>
            <numerusform>%@ adjunto</numerusform>
            <numerusform>%@ adjuntos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ keys</source>
        <translation>
            <numerusform>%@ clave</numerusform>
            <numerusform>%@ claves</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The export was cancelled after %@ messages: %@ holds what was written and is marked incomplete</source>
        <translation>
            <numerusform>La exportación se canceló tras %@ mensaje: %@ contiene lo escrito y está marcada como incompleta</numerusform>
            <numerusform>La exportación se canceló tras %@ mensajes: %@ contiene lo escrito y está marcada como incompleta</numerusform>
        </translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Más recientes primero</translation>
    </message>
    <message>
        <source>Oldest first</source>
        <translation>Más antiguos primero</translation>
    </message>
    <message>
        <source>Largest first</source>
        <translation>Más grandes primero</translation>
    </message>
    <message>
        <source>Best match</source>
        <translation>Mejor coincidencia</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>Remitente</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Destinatario</translation>
    </message>
    <message>
        <source>Most attachments</source>
        <translation>Más adjuntos</translation>
    </message>
    <message>
        <source>Any text</source>
        <translation>Cualquier texto</translation>
    </message>
    <message>
        <source>From address</source>
        <translation>Dirección del remitente</translation>
    </message>
    <message>
        <source>From name</source>
        <translation>Nombre del remitente</translation>
    </message>
    <message>
        <source>Sender domain</source>
        <translation>Dominio del remitente</translation>
    </message>
    <message>
        <source>Anyone in the message</source>
        <translation>Cualquier participante</translation>
    </message>
    <message>
        <source>Attachment name</source>
        <translation>Nombre del adjunto</translation>
    </message>
    <message>
        <source>Attachment type</source>
        <translation>Tipo de adjunto</translation>
    </message>
    <message>
        <source>Date sent</source>
        <translation>Fecha de envío</translation>
    </message>
    <message>
        <source>Date archived</source>
        <translation>Fecha de archivo</translation>
    </message>
    <message>
        <source>Number of attachments</source>
        <translation>Número de adjuntos</translation>
    </message>
    <message>
        <source>Has attachment</source>
        <translation>Con adjunto</translation>
    </message>
    <message>
        <source>Legal hold</source>
        <translation>Retención legal</translation>
    </message>
    <message>
        <source>Retention expiry</source>
        <translation>Fin de la conservación</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversación</translation>
    </message>
    <message>
        <source>Digest (SHA-256)</source>
        <translation>Resumen (SHA-256)</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Indicador</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Encabezado</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>contiene</translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>no contiene</translation>
    </message>
    <message>
        <source>is</source>
        <translation>es</translation>
    </message>
    <message>
        <source>is not</source>
        <translation>no es</translation>
    </message>
    <message>
        <source>begins with</source>
        <translation>empieza por</translation>
    </message>
    <message>
        <source>ends with</source>
        <translation>termina en</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>está vacío</translation>
    </message>
    <message>
        <source>is not empty</source>
        <translation>no está vacío</translation>
    </message>
    <message>
        <source>is before</source>
        <translation>es anterior a</translation>
    </message>
    <message>
        <source>is after</source>
        <translation>es posterior a</translation>
    </message>
    <message>
        <source>is on</source>
        <translation>es el</translation>
    </message>
    <message>
        <source>is in the last</source>
        <translation>está en los últimos</translation>
    </message>
    <message>
        <source>is not in the last</source>
        <translation>no está en los últimos</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>es mayor que</translation>
    </message>
    <message>
        <source>is less than</source>
        <translation>es menor que</translation>
    </message>
    <message>
        <source>is true</source>
        <translation>es verdadero</translation>
    </message>
    <message>
        <source>is false</source>
        <translation>es falso</translation>
    </message>
    <message>
        <source>all</source>
        <translation>todas</translation>
    </message>
    <message>
        <source>any</source>
        <translation>alguna</translation>
    </message>
    <message>
        <source> or </source>
        <translation> o </translation>
    </message>
    <message>
        <source>not (%@)</source>
        <translation>no (%@)</translation>
    </message>
    <message>
        <source>%@ stored</source>
        <translation>%@ almacenados</translation>
    </message>
    <message>
        <source>%1$@ downloaded → %2$@ stored</source>
        <translation>%1$@ descargados → %2$@ almacenados</translation>
    </message>
    <message>
        <source>%@ already held</source>
        <translation>%@ ya presentes</translation>
    </message>
    <message>
        <source>%@ not mail</source>
        <translation>%@ no son correo</translation>
    </message>
    <message>
        <source>%1$@ read → %2$@ stored</source>
        <translation>%1$@ leídos → %2$@ almacenados</translation>
    </message>
    <message numerus="yes">
        <source>All %@ of its messages are already in the archive; nothing new was stored.</source>
        <translation>
            <numerusform>Su único mensaje ya está en el archivo; no se almacenó nada nuevo.</numerusform>
            <numerusform>Sus %@ mensajes ya están todos en el archivo; no se almacenó nada nuevo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %@ messages, %@ already held</source>
        <translation>
            <numerusform>%@ mensaje importado, %@ ya presentes</numerusform>
            <numerusform>%@ mensajes importados, %@ ya presentes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Import cancelled after %@ messages — %@ stored, %@ already held; they stay in the archive</source>
        <translation>
            <numerusform>Importación cancelada tras %@ mensaje — %@ guardados, %@ ya presentes; permanecen en el archivo</numerusform>
            <numerusform>Importación cancelada tras %@ mensajes — %@ guardados, %@ ya presentes; permanecen en el archivo</numerusform>
        </translation>
    </message>
    <message>
        <source> — %@ read, stored as %@ (%@%)</source>
        <translation> — %@ leídos, almacenados como %@ (%@ %)</translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen messages, held by name</source>
        <translation>
            <numerusform>%1 mensaje elegido, retenido individualmente</numerusform>
            <numerusform>%1 mensajes elegidos, retenidos individualmente</numerusform>
        </translation>
    </message>
    <message>
        <source>Folder for New Archives</source>
        <translation>Carpeta para archivos nuevos</translation>
    </message>
    <message>
        <source>Export To</source>
        <translation>Exportar a</translation>
    </message>
    <message>
        <source>Choose a Mail Folder</source>
        <translation>Elegir una carpeta de correo</translation>
    </message>
    <message>
        <source>Choose a Mail File</source>
        <translation>Elegir un archivo de correo</translation>
    </message>
    <message>
        <source>Mail Archive</source>
        <translation>Archivo de correo</translation>
    </message>
    <message>
        <source>value</source>
        <translation>valor</translation>
    </message>
    <message>
        <source>days</source>
        <translation>días</translation>
    </message>
    <message numerus="yes">
        <source>%@ days</source>
        <translation>
            <numerusform>%@ día</numerusform>
            <numerusform>%@ días</numerusform>
        </translation>
    </message>
    <message>
        <source>The catalog of the archive %@ is damaged and cannot be read. The messages are still in the pack files and nothing was changed. Rebuild the catalog from the pack files to repair it: Rebuild Catalog in the window, or “vellumbox rebuild” with the archive’s folder.</source>
        <translation>El catálogo del archivo %@ está dañado y no se puede leer. Los mensajes siguen en los archivos de paquetes y no se ha cambiado nada. Reconstruya el catálogo a partir de los archivos de paquetes para repararlo: «Reconstruir el catálogo» en la ventana, o «vellumbox rebuild» con la carpeta del archivo.</translation>
    </message>
    <message>
        <source>The archive %@ has no catalog, and opened read-only it cannot be given one. Its journal records no stored message, so nothing is lost: opened where it can be written, the archive gets a new, empty catalog.</source>
        <translation>El archivo %@ no tiene catálogo y, abierto en solo lectura, no puede recibir uno. Su diario no registra ningún mensaje guardado, así que no se ha perdido nada: abierto donde se pueda escribir, el archivo recibe un catálogo nuevo y vacío.</translation>
    </message>
    <message>
        <source>The database at %1$@ was not opened: it did not take the setting %2$@ (%3$@). Without it, a crash could lose committed changes or leave deleted data readable in the file. Nothing was changed.</source>
        <translation>La base de datos %1$@ no se abrió: no aceptó el ajuste %2$@ (%3$@). Sin él, un fallo podría perder cambios confirmados o dejar legibles en el archivo datos eliminados. No se ha cambiado nada.</translation>
    </message>
    <message>
        <source>Drag to save this message as .eml</source>
        <translation>Arrastra para guardar este mensaje como .eml</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Flexible Space</source>
        <translation>Espacio flexible</translation>
    </message>
    <message>
        <source>List Separator</source>
        <translation>Separador de lista</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Barra lateral</translation>
    </message>
    <message>
        <source>Customize Toolbar</source>
        <translation>Personalizar barra de herramientas</translation>
    </message>
    <message>
        <source>Add spaces and separators, remove items and change their order. The archive menu, sorting and the search field keep their places.</source>
        <translation>Añade espacios y separadores, quita elementos y cambia su orden. El menú del archivo, la ordenación y el campo de búsqueda mantienen su lugar.</translation>
    </message>
    <message>
        <source>In the toolbar</source>
        <translation>En la barra de herramientas</translation>
    </message>
    <message>
        <source>Can be added</source>
        <translation>Disponibles</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Mostrar:</translation>
    </message>
    <message>
        <source>Use Default Set</source>
        <translation>Usar conjunto predeterminado</translation>
    </message>
    <message>
        <source>%1$@ rejected the sign-in for %2$@.</source>
        <translation>%1$@ rechazó el inicio de sesión de %2$@.</translation>
    </message>
    <message>
        <source>Wrong username or password for %1$@ at %2$@.</source>
        <translation>Nombre de usuario o contraseña incorrectos para %1$@ en %2$@.</translation>
    </message>
    <message>
        <source>%@ does not accept plain password sign-in on this connection.</source>
        <translation>%@ no acepta el inicio de sesión con contraseña simple en esta conexión.</translation>
    </message>
    <message>
        <source>The server disables password login on unencrypted connections. Use port 993 with TLS.</source>
        <translation>El servidor desactiva el inicio de sesión con contraseña en conexiones sin cifrar. Use el puerto 993 con TLS.</translation>
    </message>
    <message>
        <source>This provider wants an app-specific password rather than your account password.</source>
        <translation>Este proveedor pide una contraseña específica de aplicación en lugar de la contraseña de su cuenta.</translation>
    </message>
    <message>
        <source>Gmail requires an app password (with 2-step verification on) or OAuth — your normal password will not work.</source>
        <translation>Gmail exige una contraseña de aplicación (con la verificación en dos pasos activada) u OAuth — su contraseña normal no funcionará.</translation>
    </message>
    <message>
        <source>Microsoft accounts usually need an app password, and many tenants disable basic authentication entirely.</source>
        <translation>Las cuentas de Microsoft suelen necesitar una contraseña de aplicación, y muchas organizaciones desactivan por completo la autenticación básica.</translation>
    </message>
    <message>
        <source>Yahoo requires an app password generated in account security settings.</source>
        <translation>Yahoo exige una contraseña de aplicación generada en los ajustes de seguridad de la cuenta.</translation>
    </message>
    <message>
        <source>Some servers want only the part before the @ as the username.</source>
        <translation>Algunos servidores solo quieren como nombre de usuario la parte anterior a la @.</translation>
    </message>
    <message>
        <source>Some servers want the full address as the username, not just the local part.</source>
        <translation>Algunos servidores quieren la dirección completa como nombre de usuario, no solo la parte local.</translation>
    </message>
    <message>
        <source>Check for a leading or trailing space in the password.</source>
        <translation>Compruebe que la contraseña no empiece ni termine con un espacio.</translation>
    </message>
    <message>
        <source>The server replied: %@</source>
        <translation>El servidor respondió: %@</translation>
    </message>
    <message>
        <source>The server replied: %1$@
And before that: %2$@</source>
        <translation>El servidor respondió: %1$@
Y antes: %2$@</translation>
    </message>
    <message>
        <source>%1$@ rejected the access token for %2$@.</source>
        <translation>%1$@ rechazó el token de acceso de %2$@.</translation>
    </message>
    <message>
        <source>The access token may have expired or been withdrawn: sign in with the provider again in the account&apos;s settings.</source>
        <translation>Es posible que el token de acceso haya caducado o se haya retirado: vuelva a iniciar sesión con el proveedor en los ajustes de la cuenta.</translation>
    </message>
    <message>
        <source>The address must be the one of the account that signed in with the provider.</source>
        <translation>La dirección debe ser la de la cuenta que inició sesión con el proveedor.</translation>
    </message>
    <message>
        <source>no reply in time</source>
        <translation>sin respuesta a tiempo</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>no es una imagen</translation>
    </message>
    <message>
        <source>the time for the message&apos;s linked pictures ran out</source>
        <translation>se agotó el tiempo para las imágenes enlazadas del mensaje</translation>
    </message>
    <message>
        <source>the HTTP client library (libcurl) could not be loaded</source>
        <translation>no se pudo cargar la biblioteca HTTP (libcurl)</translation>
    </message>
    <message>
        <source>the HTTP client could not be started</source>
        <translation>no se pudo iniciar el cliente HTTP</translation>
    </message>
    <message>
        <source>Port 993 expects TLS, but TLS is switched off here.</source>
        <translation>El puerto 993 espera TLS, pero aquí TLS está desactivado.</translation>
    </message>
    <message>
        <source>Most providers only accept TLS on port 993.</source>
        <translation>La mayoría de los proveedores solo aceptan TLS en el puerto 993.</translation>
    </message>
    <message>
        <source>TLS is on but the port is %@; the standard TLS port for IMAP is 993.</source>
        <translation>TLS está activado pero el puerto es %@; el puerto TLS habitual de IMAP es 993.</translation>
    </message>
    <message>
        <source>A mail server name is not always the website&apos;s — check it with your provider.</source>
        <translation>El nombre del servidor de correo no siempre es el del sitio web — compruébelo con su proveedor.</translation>
    </message>
    <message>
        <source>Mail servers usually sit on their own name — try imap.%1$@ or mail.%2$@.</source>
        <translation>Los servidores de correo suelen tener su propio nombre — pruebe imap.%1$@ o mail.%2$@.</translation>
    </message>
    <message>
        <source>TLS could not be established with %@.</source>
        <translation>No se pudo establecer TLS con %@.</translation>
    </message>
    <message>
        <source>The certificate&apos;s host name does not match %1$@ (status %2$@).</source>
        <translation>El nombre de host del certificado no coincide con %1$@ (estado %2$@).</translation>
    </message>
    <message>
        <source>Use the host name the certificate was issued for.</source>
        <translation>Use el nombre de host para el que se emitió el certificado.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted (status %@).</source>
        <translation>No se aceptó el certificado del servidor (estado %@).</translation>
    </message>
    <message>
        <source>The certificate may be self-signed, expired, or issued for a different host name.</source>
        <translation>El certificado puede ser autofirmado, estar caducado o estar emitido para otro nombre de host.</translation>
    </message>
    <message>
        <source>If you know the server and accept the risk, retry with certificate validation switched off.</source>
        <translation>Si conoce el servidor y acepta el riesgo, vuelva a intentarlo con la validación del certificado desactivada.</translation>
    </message>
    <message>
        <source>The server did not complete a TLS handshake (status %@).</source>
        <translation>El servidor no completó la negociación TLS (estado %@).</translation>
    </message>
    <message>
        <source>Port %@ may be plaintext IMAP. Port 143 usually is; 993 is the TLS port.</source>
        <translation>El puerto %@ puede ser IMAP sin cifrar. El puerto 143 suele serlo; 993 es el puerto TLS.</translation>
    </message>
    <message>
        <source>TLS handshake failed (status %@).</source>
        <translation>Falló la negociación TLS (estado %@).</translation>
    </message>
    <message>
        <source>If the server only offers STARTTLS on port 143, use port 993 instead — this client does not upgrade a live connection.</source>
        <translation>Si el servidor solo ofrece STARTTLS en el puerto 143, use en su lugar el puerto 993 — este cliente no convierte una conexión abierta.</translation>
    </message>
    <message>
        <source>No answer from %@.</source>
        <translation>Sin respuesta de %@.</translation>
    </message>
    <message>
        <source>The connection was opened but nothing came back before the timeout — typically a firewall dropping the packets rather than refusing them.</source>
        <translation>La conexión se abrió pero no volvió nada antes del tiempo límite — normalmente un cortafuegos que descarta los paquetes en lugar de rechazarlos.</translation>
    </message>
    <message>
        <source>Check whether a firewall or VPN is filtering this port.</source>
        <translation>Compruebe si un cortafuegos o una VPN filtra este puerto.</translation>
    </message>
    <message>
        <source>Try the same host and port from another network.</source>
        <translation>Pruebe el mismo host y puerto desde otra red.</translation>
    </message>
    <message>
        <source>Check the port number — IMAP is 993 with TLS, or 143 without.</source>
        <translation>Compruebe el número de puerto — IMAP es 993 con TLS, o 143 sin él.</translation>
    </message>
    <message>
        <source>Nothing is listening on port %1$@ at %2$@.</source>
        <translation>Nada escucha en el puerto %1$@ de %2$@.</translation>
    </message>
    <message>
        <source>The host answered, but it refused the connection on that port.</source>
        <translation>El host respondió, pero rechazó la conexión en ese puerto.</translation>
    </message>
    <message>
        <source>%@ closed the connection immediately.</source>
        <translation>%@ cerró la conexión de inmediato.</translation>
    </message>
    <message>
        <source>Something answered but dropped the connection before the IMAP greeting.</source>
        <translation>Algo respondió pero cortó la conexión antes del saludo IMAP.</translation>
    </message>
    <message>
        <source>The port may be plaintext IMAP rather than TLS — try port 143 with TLS off.</source>
        <translation>El puerto puede ser IMAP sin cifrar en lugar de TLS — pruebe el puerto 143 con TLS desactivado.</translation>
    </message>
    <message>
        <source>The port may expect TLS — try port 993 with TLS on.</source>
        <translation>El puerto puede esperar TLS — pruebe el puerto 993 con TLS activado.</translation>
    </message>
    <message>
        <source>%@ cannot be reached from this network.</source>
        <translation>%@ no es accesible desde esta red.</translation>
    </message>
    <message>
        <source>There is no route to that host.</source>
        <translation>No hay ruta hacia ese host.</translation>
    </message>
    <message>
        <source>Check the network connection or the VPN.</source>
        <translation>Compruebe la conexión de red o la VPN.</translation>
    </message>
    <message>
        <source>If the server is on a company network, it may only be reachable from inside it.</source>
        <translation>Si el servidor está en una red de empresa, puede que solo sea accesible desde dentro.</translation>
    </message>
    <message>
        <source>Could not connect to %@.</source>
        <translation>No se pudo conectar con %@.</translation>
    </message>
    <message>
        <source>Check the spelling of the server name.</source>
        <translation>Compruebe cómo está escrito el nombre del servidor.</translation>
    </message>
    <message>
        <source>If this machine is offline or behind a captive portal, DNS will fail for everything.</source>
        <translation>Si este equipo está sin conexión o tras un portal cautivo, el DNS fallará para todo.</translation>
    </message>
    <message>
        <source>No such host: %@.</source>
        <translation>Host desconocido: %@.</translation>
    </message>
    <message>
        <source>DNS has no address for that name.</source>
        <translation>El DNS no tiene ninguna dirección para ese nombre.</translation>
    </message>
    <message>
        <source>Could not look up %@.</source>
        <translation>No se pudo resolver %@.</translation>
    </message>
    <message>
        <source>The DNS lookup failed (code %@).</source>
        <translation>La consulta DNS falló (código %@).</translation>
    </message>
    <message>
        <source>%1$@ signed in at %2$@, but no mailbox opened.</source>
        <translation>%1$@ inició sesión en %2$@, pero no se abrió ningún buzón.</translation>
    </message>
    <message>
        <source>The sign-in itself worked, so this is not the password or the token.</source>
        <translation>El inicio de sesión en sí funcionó, así que no es la contraseña ni el token.</translation>
    </message>
    <message>
        <source>Most often the account has no Exchange Online mailbox — check in the Microsoft 365 admin centre that it holds a licence that includes Exchange Online.</source>
        <translation>Lo más frecuente es que la cuenta no tenga buzón de Exchange Online — compruebe en el centro de administración de Microsoft 365 que tenga una licencia que incluya Exchange Online.</translation>
    </message>
    <message>
        <source>An alias gives this too. Use the account&apos;s primary address, which is the one the mailbox is filed under.</source>
        <translation>Un alias también lo provoca. Use la dirección principal de la cuenta, que es con la que está registrado el buzón.</translation>
    </message>
    <message>
        <source>IMAP can be switched off for a single mailbox. An administrator turns it back on per user, or with Set-CASMailbox -ImapEnabled $true.</source>
        <translation>IMAP puede desactivarse para un solo buzón. Un administrador lo vuelve a activar por usuario, o con Set-CASMailbox -ImapEnabled $true.</translation>
    </message>
    <message>
        <source>A shared mailbox is not signed in to directly: a licensed account signs in and the shared address is entered as the mailbox to collect.</source>
        <translation>A un buzón compartido no se inicia sesión directamente: inicia sesión una cuenta con licencia y la dirección compartida se indica como buzón que recoger.</translation>
    </message>
    <message numerus="yes">
        <source>Synced %1$@ new messages from %2$@ folders — %3$@ downloaded, stored as %4$@ · %5$@ msg/s, %6$@/s</source>
        <translation>
            <numerusform>%1$@ mensaje nuevo recogido de %2$@ carpetas — %3$@ descargados, almacenados como %4$@ · %5$@ msj/s, %6$@/s</numerusform>
            <numerusform>%1$@ mensajes nuevos recogidos de %2$@ carpetas — %3$@ descargados, almacenados como %4$@ · %5$@ msj/s, %6$@/s</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ — cancelled; nothing was changed</source>
        <translation>%@ — cancelado; no se ha cambiado nada</translation>
    </message>
    <message>
        <source>Tagging “%@”…</source>
        <translation>Etiquetando «%@»…</translation>
    </message>
    <message>
        <source>Removing the tag “%@”…</source>
        <translation>Quitando la etiqueta «%@»…</translation>
    </message>
    <message>
        <source>Renaming the tag “%@”…</source>
        <translation>Renombrando la etiqueta «%@»…</translation>
    </message>
    <message>
        <source>Deleting the tag “%@”…</source>
        <translation>Eliminando la etiqueta «%@»…</translation>
    </message>
    <message>
        <source>Saving the smart folder “%@”…</source>
        <translation>Guardando la carpeta inteligente «%@»…</translation>
    </message>
    <message>
        <source>Deleting the smart folder “%@”…</source>
        <translation>Eliminando la carpeta inteligente «%@»…</translation>
    </message>
    <message>
        <source>Changing what opening a message may fetch…</source>
        <translation>Cambiando lo que puede descargar la apertura de un mensaje…</translation>
    </message>
    <message>
        <source>Saving the collection schedule…</source>
        <translation>Guardando la programación de la recogida…</translation>
    </message>
    <message>
        <source>Renaming the account…</source>
        <translation>Renombrando la cuenta…</translation>
    </message>
    <message>
        <source>Merging duplicate accounts…</source>
        <translation>Combinando las cuentas duplicadas…</translation>
    </message>
    <message>
        <source>Removing the account “%@”…</source>
        <translation>Eliminando la cuenta «%@»…</translation>
    </message>
    <message>
        <source>One attachment: %1</source>
        <translation>Un adjunto: %1</translation>
    </message>
    <message>
        <source>%1 attachments: %2</source>
        <translation>%1 adjuntos: %2</translation>
    </message>
    <message>
        <source>The job failed</source>
        <translation>La tarea ha fallado</translation>
    </message>
    <message>
        <source>%@ could not be opened</source>
        <translation>No se pudo abrir %@</translation>
    </message>
    <message>
        <source>%@ could not be created</source>
        <translation>No se pudo crear %@</translation>
    </message>
    <message>
        <source>%@ could not be imported</source>
        <translation>No se pudo importar %@</translation>
    </message>
    <message>
        <source>%@ could not be collected</source>
        <translation>No se pudo recoger %@</translation>
    </message>
    <message>
        <source>The archive could not be converted</source>
        <translation>No se pudo convertir el archivo</translation>
    </message>
    <message>
        <source>The saved sign-ins could not be checked</source>
        <translation>No se pudieron comprobar los inicios de sesión guardados</translation>
    </message>
    <message>
        <source>The scheduled collection failed</source>
        <translation>La recogida programada ha fallado</translation>
    </message>
    <message>
        <source>The messages could not be restored to %@</source>
        <translation>No se pudieron restaurar los mensajes en %@</translation>
    </message>
    <message>
        <source>Writing the printed pages</source>
        <translation>Escribiendo las páginas impresas</translation>
    </message>
    <message>
        <source>The printed pages could not be written</source>
        <translation>No se pudieron escribir las páginas impresas</translation>
    </message>
    <message>
        <source>The printed pages could not be written to %@.</source>
        <translation>No se pudieron escribir las páginas impresas en %@.</translation>
    </message>
    <message>
        <source>The document could not be prepared</source>
        <translation>No se pudo preparar el documento</translation>
    </message>
    <message>
        <source>The catalog could not be rebuilt from the pack files</source>
        <translation>No se pudo reconstruir el catálogo a partir de los archivos de paquetes</translation>
    </message>
    <message>
        <source>The portable export could not be built</source>
        <translation>No se pudo crear la exportación portátil</translation>
    </message>
    <message>
        <source>The export failed</source>
        <translation>La exportación ha fallado</translation>
    </message>
    <message>
        <source>The keep-until dates could not be worked out</source>
        <translation>No se pudieron calcular las fechas de conservación</translation>
    </message>
    <message>
        <source>The retention rules could not be re-applied</source>
        <translation>No se pudieron volver a aplicar las reglas de conservación</translation>
    </message>
    <message>
        <source>The key store backup could not be merged</source>
        <translation>No se pudo fusionar la copia de seguridad del almacén de claves</translation>
    </message>
    <message>
        <source>The control report could not be written</source>
        <translation>No se pudo redactar el informe de control</translation>
    </message>
    <message>
        <source>The deep integrity check could not be completed</source>
        <translation>No se pudo completar la comprobación de integridad a fondo</translation>
    </message>
    <message>
        <source>The integrity check could not be completed</source>
        <translation>No se pudo completar la comprobación de integridad</translation>
    </message>
    <message>
        <source>The search index could not be rebuilt</source>
        <translation>No se pudo reconstruir el índice de búsqueda</translation>
    </message>
    <message>
        <source>The pane shows the first %1 of the %2 rows this text fills on the screen. Save Message in the toolbar keeps the whole message as an .eml file.</source>
        <translation>El panel muestra las primeras %1 de las %2 filas que este texto ocupa en la pantalla. «Guardar mensaje» en la barra de herramientas conserva el mensaje entero en un archivo .eml.</translation>
    </message>
    <message>
        <source>The pane shows the first %1 of about %2 rows this text fills on the screen. Save Message in the toolbar keeps the whole message as an .eml file.</source>
        <translation>El panel muestra las primeras %1 de unas %2 filas que este texto ocupa en la pantalla. «Guardar mensaje» en la barra de herramientas conserva el mensaje entero en un archivo .eml.</translation>
    </message>
    <message>
        <source>%@ is the archive’s own key store, not a backup of it: choose the copy of keys/content-keys.sqlite in a backup of the archive. Nothing was changed.</source>
        <translation>%@ es el propio almacén de claves del archivo, no una copia de seguridad de él: elige la copia de keys/content-keys.sqlite en una copia de seguridad del archivo. No se ha cambiado nada.</translation>
    </message>
    <message>
        <source>%@ is not a backup of this archive’s key store: the archive’s master key opens none of its keys. Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%@ no es una copia de seguridad del almacén de claves de este archivo: la clave maestra del archivo no abre ninguna de sus claves. No se ha unido nada; elige la copia de keys/content-keys.sqlite en una copia de seguridad de este archivo.</translation>
    </message>
    <message>
        <source>%1$@ is not a backup of this archive’s key store: it belongs to another archive (ID %2$@). Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%1$@ no es una copia de seguridad del almacén de claves de este archivo: pertenece a otro archivo (ID %2$@). No se ha unido nada; elige la copia de keys/content-keys.sqlite en una copia de seguridad de este archivo.</translation>
    </message>
    <message>
        <source>%1$@ is the key store of a copy of this archive that went on by itself: its key of message %2$@ belongs to another message than the one this archive holds under that number. Nothing was merged; choose a backup of this archive’s own key store.</source>
        <translation>%1$@ es el almacén de claves de una copia de este archivo que siguió por su cuenta: su clave del mensaje %2$@ pertenece a otro mensaje distinto del que este archivo guarda con ese número. No se ha unido nada; elige una copia de seguridad del propio almacén de claves de este archivo.</translation>
    </message>
    <message>
        <source>%1$@ cannot be read as a key store (%2$@), and no key could be found in it. Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%1$@ no se puede leer como almacén de claves (%2$@) y no se ha encontrado ninguna clave en él. No se ha unido nada; elige la copia de keys/content-keys.sqlite en una copia de seguridad de este archivo.</translation>
    </message>
    <message>
        <source>Saved %@ messages to %@</source>
        <translation>%1$@ mensajes guardados en %2$@</translation>
    </message>
    <message numerus="yes">
        <source>Saved %@ messages, %@ failed</source>
        <translation>
            <numerusform>%1$@ mensaje guardado, fallidos: %2$@</numerusform>
            <numerusform>%1$@ mensajes guardados, fallidos: %2$@</numerusform>
        </translation>
    </message>
    <message>
        <source>The archive’s master key is missing (%@) but its messages are encrypted with it. Restore keys/master.key from your backup. Without that key the message bodies cannot be read.</source>
        <translation>Falta la clave maestra del archivo (%@), pero sus mensajes están cifrados con ella. Restaura keys/master.key desde tu copia de seguridad. Sin esa clave no se puede leer el cuerpo de los mensajes.</translation>
    </message>
    <message>
        <source>%@ left out</source>
        <translation>%@ omitidos</translation>
    </message>
    <message>
        <source>, %@ left out (each file named in the import&apos;s report)</source>
        <translation>, %@ omitidos (cada fichero nombrado en el informe de la importación)</translation>
    </message>
    <message>
        <source>Files left out, not read: %@. Each is named with why; mail among them belongs to a source of another kind, to be imported on its own.</source>
        <translation>Ficheros omitidos, no leídos: %@. Cada uno se nombra con el motivo; el correo que haya entre ellos pertenece a un origen de otro tipo, que se importa por separado.</translation>
    </message>
    <message>
        <source>Some files were left out</source>
        <translation>Algunos ficheros se omitieron</translation>
    </message>
    <message>
        <source>The printer did not take the pages: %1</source>
        <translation>La impresora no aceptó las páginas: %1</translation>
    </message>
    <message>
        <source>lp ended with status %1 and said nothing</source>
        <translation>lp terminó con el estado %1 sin decir nada</translation>
    </message>
    <message>
        <source>lp stopped before it answered</source>
        <translation>lp se detuvo antes de responder</translation>
    </message>
    <message>
        <source>The formatted text of this message could not be drawn: the web engine stopped while drawing it. Save Message in the toolbar keeps the whole message as an .eml file, whose source any text editor shows. Selecting the message again tries to draw it once more.</source>
        <translation>El texto con formato de este mensaje no se pudo mostrar: el motor web se detuvo al dibujarlo. «Guardar mensaje» en la barra de herramientas conserva el mensaje entero en un archivo .eml, cuyo código fuente muestra cualquier editor de texto. Al seleccionar el mensaje de nuevo se intenta mostrarlo otra vez.</translation>
    </message>
</context>
</TS>
