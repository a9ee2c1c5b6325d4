<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Vellumbox</name>
    <message>
        <source>System language</source>
        <translation>Langue du système</translation>
    </message>
    <message>
        <source>Follow the system setting</source>
        <translation>Suivre le réglage du système</translation>
    </message>
    <message>
        <source>Add a tab</source>
        <translation>Ajouter un onglet</translation>
    </message>
    <message>
        <source>Open a new window</source>
        <translation>Ouvrir une nouvelle fenêtre</translation>
    </message>
    <message>
        <source>Archive created</source>
        <translation>Archive créée</translation>
    </message>
    <message>
        <source>Policy changed</source>
        <translation>Politique modifiée</translation>
    </message>
    <message>
        <source>Message archived</source>
        <translation>Message archivé</translation>
    </message>
    <message>
        <source>Message already held</source>
        <translation>Message déjà conservé</translation>
    </message>
    <message>
        <source>Pack file sealed</source>
        <translation>Fichier de paquet scellé</translation>
    </message>
    <message>
        <source>Search performed</source>
        <translation>Recherche effectuée</translation>
    </message>
    <message>
        <source>Message opened</source>
        <translation>Message ouvert</translation>
    </message>
    <message>
        <source>Message exported</source>
        <translation>Message exporté</translation>
    </message>
    <message>
        <source>Message erased</source>
        <translation>Message effacé</translation>
    </message>
    <message>
        <source>Retention reviewed</source>
        <translation>Conservation examinée</translation>
    </message>
    <message>
        <source>Tag applied</source>
        <translation>Étiquette appliquée</translation>
    </message>
    <message>
        <source>Tag removed</source>
        <translation>Étiquette retirée</translation>
    </message>
    <message>
        <source>Tag deleted</source>
        <translation>Étiquette supprimée</translation>
    </message>
    <message>
        <source>Note added</source>
        <translation>Note ajoutée</translation>
    </message>
    <message>
        <source>Note edited</source>
        <translation>Note modifiée</translation>
    </message>
    <message>
        <source>Note removed</source>
        <translation>Note supprimée</translation>
    </message>
    <message>
        <source>Mailbox contents changed</source>
        <translation>Contenu de la boîte aux lettres modifié</translation>
    </message>
    <message>
        <source>Smart folder saved</source>
        <translation>Dossier intelligent enregistré</translation>
    </message>
    <message>
        <source>Smart folder deleted</source>
        <translation>Dossier intelligent supprimé</translation>
    </message>
    <message>
        <source>Legal hold placed</source>
        <translation>Conservation légale imposée</translation>
    </message>
    <message>
        <source>Legal hold released</source>
        <translation>Conservation légale levée</translation>
    </message>
    <message>
        <source>Integrity verified</source>
        <translation>Intégrité vérifiée</translation>
    </message>
    <message>
        <source>Integrity check failed</source>
        <translation>Échec du contrôle d’intégrité</translation>
    </message>
    <message>
        <source>Audit chain sealed</source>
        <translation>Chaîne d’audit scellée</translation>
    </message>
    <message>
        <source>Scheduled collection</source>
        <translation>Collecte planifiée</translation>
    </message>
    <message>
        <source>Messages not delivered by the server</source>
        <translation>Messages non livrés par le serveur</translation>
    </message>
    <message>
        <source>Sync started</source>
        <translation>Synchronisation démarrée</translation>
    </message>
    <message>
        <source>Sync finished</source>
        <translation>Synchronisation terminée</translation>
    </message>
    <message>
        <source>Import started</source>
        <translation>Importation démarrée</translation>
    </message>
    <message>
        <source>Import finished</source>
        <translation>Importation terminée</translation>
    </message>
    <message>
        <source>Mail</source>
        <translation>Courrier</translation>
    </message>
    <message>
        <source>Compliance</source>
        <translation>Conformité</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Integrity</source>
        <translation>Intégrité</translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation>Zéro Ko</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the calendar year</source>
        <translation>%1$@ ans à compter de la fin de l’année civile</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the financial year (ends in %2$@) or of the calendar year, whichever is later</source>
        <translation>%1$@ ans à compter de la fin de l’exercice (qui se termine en %2$@) ou de l’année civile, la date la plus tardive étant retenue</translation>
    </message>
    <message>
        <source>%1$@ years from the end of the financial year, which ends in %2$@</source>
        <translation>%1$@ ans à compter de la fin de l’exercice, qui se termine en %2$@</translation>
    </message>
    <message>
        <source>Name only</source>
        <translation>Nom seulement</translation>
    </message>
    <message>
        <source>Name and address</source>
        <translation>Nom et adresse</translation>
    </message>
    <message>
        <source>Address only</source>
        <translation>Adresse seulement</translation>
    </message>
    <message>
        <source>(unknown sender)</source>
        <translation>(expéditeur inconnu)</translation>
    </message>
    <message>
        <source>Verifying the audit chain</source>
        <translation>Vérification de la chaîne d’audit</translation>
    </message>
    <message>
        <source>Checking the seals</source>
        <translation>Contrôle des sceaux</translation>
    </message>
    <message>
        <source>Re-hashing pack files</source>
        <translation>Recalcul des empreintes des fichiers de paquet</translation>
    </message>
    <message>
        <source>Re-reading and re-hashing every message</source>
        <translation>Relecture et recalcul de l’empreinte de chaque message</translation>
    </message>
    <message>
        <source>Control report</source>
        <translation>Rapport de contrôle</translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation>Contrôle d’intégrité</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>No archive</source>
        <translation>Aucune archive</translation>
    </message>
    <message>
        <source>Open or create an archive to begin.</source>
        <translation>Ouvrez ou créez une archive pour commencer.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>Quitter %1</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
</context>
</TS>
