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
    <message>
        <source>%@ failed</source>
        <translation>Échec : %@</translation>
    </message>
    <message>
        <source>Changed in the archive summary</source>
        <translation>Modifié dans le résumé de l’archive</translation>
    </message>
    <message>
        <source>Mail collected from now on uses %@</source>
        <translation>Les e-mails collectés à partir de maintenant utilisent %@</translation>
    </message>
    <message>
        <source>Converting the archive</source>
        <translation>Conversion de l’archive</translation>
    </message>
    <message>
        <source>%@ messages written to %@</source>
        <translation>%1$@ messages écrits dans %2$@</translation>
    </message>
    <message>
        <source>The conversion was cancelled; nothing was written</source>
        <translation>La conversion a été annulée ; rien n’a été écrit</translation>
    </message>
    <message>
        <source>Could not create the archive</source>
        <translation>Impossible de créer l’archive</translation>
    </message>
    <message>
        <source>There is already something there</source>
        <translation>Il y a déjà quelque chose à cet endroit</translation>
    </message>
    <message>
        <source>An archive is a folder of its own, and %@ is in use. Choose another name, or move what is there out of the way first.</source>
        <translation>Une archive est un dossier à part entière, et %@ est déjà utilisé. Choisissez un autre nom ou déplacez d’abord ce qui s’y trouve.</translation>
    </message>
    <message>
        <source>Archive not found</source>
        <translation>Archive introuvable</translation>
    </message>
    <message>
        <source>The archive at %@ is no longer there. It has been removed from the recent archives.</source>
        <translation>L’archive située à %@ n’existe plus. Elle a été retirée des archives récentes.</translation>
    </message>
    <message>
        <source>Not a Vellumbox archive</source>
        <translation>Pas une archive Vellumbox</translation>
    </message>
    <message>
        <source>%@ is not a Vellumbox archive. Choose a .vellumbox archive, or import this file into an archive instead.</source>
        <translation>%@ n’est pas une archive Vellumbox. Choisissez une archive .vellumbox, ou importez plutôt ce fichier dans une archive.</translation>
    </message>
    <message>
        <source>Could not open the archive</source>
        <translation>Impossible d’ouvrir l’archive</translation>
    </message>
    <message>
        <source>Opened %@ read-only — it is kept where nothing can be written</source>
        <translation>%@ ouvert en lecture seule — il se trouve à un endroit où rien ne peut être écrit</translation>
    </message>
    <message>
        <source>Opened %@ read-only — a newer version of Vellumbox wrote it</source>
        <translation>%@ ouvert en lecture seule — une version plus récente de Vellumbox l’a écrit</translation>
    </message>
    <message>
        <source>Open for writing in %@. Syncing, importing and anything else that writes is unavailable until it is closed there.</source>
        <translation>Ouvert en écriture dans %@. La synchronisation, l’importation et tout ce qui écrit sont indisponibles jusqu’à sa fermeture là-bas.</translation>
    </message>
    <message>
        <source>This archive is kept where nothing can be written — a locked disk, a disk image opened read-only, or a folder without write permission. It can be read, searched, verified, printed and exported; nothing done here is recorded in its journal.</source>
        <translation>Cette archive se trouve à un endroit où rien ne peut être écrit — un disque verrouillé, une image disque ouverte en lecture seule ou un dossier sans droit d’écriture. Elle peut être lue, parcourue, vérifiée, imprimée et exportée ; rien de ce qui est fait ici n’est consigné dans son journal.</translation>
    </message>
    <message>
        <source>A newer version of Vellumbox wrote this archive. This one can read it, but writing to it could lose what the newer version records.</source>
        <translation>Une version plus récente de Vellumbox a écrit cette archive. Celle-ci peut la lire, mais y écrire pourrait perdre ce que la version plus récente enregistre.</translation>
    </message>
    <message>
        <source>Open for writing elsewhere.</source>
        <translation>Ouvert en écriture ailleurs.</translation>
    </message>
    <message>
        <source>A scheduled collection was asked for, but this archive is open for reading only</source>
        <translation>Une collecte planifiée a été demandée, mais cette archive est ouverte en lecture seule</translation>
    </message>
    <message>
        <source>Scheduled collection stored %@ new messages</source>
        <translation>La collecte planifiée a enregistré %@ nouveaux messages</translation>
    </message>
    <message>
        <source>Scheduled collection: %@ of %@ accounts failed — see Accounts</source>
        <translation>Collecte planifiée : échec de %1$@ comptes sur %2$@ — voir Comptes</translation>
    </message>
    <message>
        <source>Scheduled collection failed: %@</source>
        <translation>Échec de la collecte planifiée : %@</translation>
    </message>
</context>
</TS>
