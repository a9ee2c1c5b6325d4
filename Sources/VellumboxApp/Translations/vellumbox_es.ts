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
</context>
</TS>
