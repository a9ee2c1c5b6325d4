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
        <source>Quit %1</source>
        <translation>Salir de %1</translation>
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
</context>
</TS>
