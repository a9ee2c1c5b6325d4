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
    <message numerus="yes">
        <source>%1$@ years from the end of the calendar year</source>
        <translation>
            <numerusform>%1$@ an à compter de la fin de l’année civile</numerusform>
            <numerusform>%1$@ ans à compter de la fin de l’année civile</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ years from the end of the financial year (ends in %2$@) or of the calendar year, whichever is later</source>
        <translation>
            <numerusform>%1$@ an à compter de la fin de l’exercice (qui se termine en %2$@) ou de l’année civile, la date la plus tardive étant retenue</numerusform>
            <numerusform>%1$@ ans à compter de la fin de l’exercice (qui se termine en %2$@) ou de l’année civile, la date la plus tardive étant retenue</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1$@ years from the end of the financial year, which ends in %2$@</source>
        <translation>
            <numerusform>%1$@ an à compter de la fin de l’exercice, qui se termine en %2$@</numerusform>
            <numerusform>%1$@ ans à compter de la fin de l’exercice, qui se termine en %2$@</numerusform>
        </translation>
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
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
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
        <source>; this archive’s journal was found cut when it was opened, which both journals record</source>
        <translation> ; le journal de cette archive a été trouvé tronqué à son ouverture, ce que les deux journaux consignent</translation>
    </message>
    <message>
        <source>Converting the archive</source>
        <translation>Conversion de l’archive</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages written to %@</source>
        <translation>
            <numerusform>%1$@ message écrit dans %2$@</numerusform>
            <numerusform>%1$@ messages écrits dans %2$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %@ could not be carried</source>
        <translation>
            <numerusform>, %@ n’a pas pu être repris</numerusform>
            <numerusform>, %@ n’ont pas pu être repris</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ messages could not be read or stored and are not in %@. The conversion is recorded in the audit journals of both archives with them counted as failed.</source>
        <translation>
            <numerusform>%@ message n’a pas pu être lu ou enregistré et n’est pas dans %@. La conversion est consignée dans les journaux d’audit des deux archives, où il est compté comme échoué.</numerusform>
            <numerusform>%@ messages n’ont pas pu être lus ou enregistrés et ne sont pas dans %@. La conversion est consignée dans les journaux d’audit des deux archives, où ils sont comptés comme échoués.</numerusform>
        </translation>
    </message>
    <message>
        <source>Message %@ “%@” &lt;%@&gt;: %@</source>
        <translation>Message %@ « %@ » &lt;%@&gt; : %@</translation>
    </message>
    <message>
        <source>Message %@ “%@”: %@</source>
        <translation>Message %@ « %@ » : %@</translation>
    </message>
    <message>
        <source>Some messages could not be carried</source>
        <translation>Certains messages n’ont pas pu être repris</translation>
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
        <source>Nothing exists at %@. Check the path, or choose the archive with File ▸ Open Archive…</source>
        <translation>Rien n&apos;existe à l&apos;emplacement %@. Vérifiez le chemin, ou choisissez l&apos;archive avec Fichier ▸ Ouvrir une archive…</translation>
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
    <message numerus="yes">
        <source>Scheduled collection stored %@ new messages</source>
        <translation>
            <numerusform>La collecte planifiée a enregistré %@ nouveau message</numerusform>
            <numerusform>La collecte planifiée a enregistré %@ nouveaux messages</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Scheduled collection: %@ of %@ accounts failed — see Accounts</source>
        <translation>
            <numerusform>Collecte planifiée : échec de %1$@ compte sur %2$@ — voir Comptes</numerusform>
            <numerusform>Collecte planifiée : échec de %1$@ comptes sur %2$@ — voir Comptes</numerusform>
        </translation>
    </message>
    <message>
        <source>Scheduled collection failed: %@</source>
        <translation>Échec de la collecte planifiée : %@</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>New Archive…</source>
        <translation>Nouvelle archive…</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Nouvelle fenêtre</translation>
    </message>
    <message>
        <source>New View of This Archive</source>
        <translation>Nouvelle vue de cette archive</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Ouvrir un élément récent</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Imprimer…</translation>
    </message>
    <message>
        <source>A sorted, paginated document of the selected messages — or of everything this view shows — with each message&apos;s digest beside it</source>
        <translation>Un document trié et paginé des messages sélectionnés – ou de tout ce que montre cette vue – avec l’empreinte de chaque message à côté</translation>
    </message>
    <message>
        <source>Save as PDF or Text…</source>
        <translation>Enregistrer en PDF ou en texte…</translation>
    </message>
    <message>
        <source>Open Archive…</source>
        <translation>Ouvrir une archive…</translation>
    </message>
    <message>
        <source>Open Archive</source>
        <translation>Ouvrir l’archive</translation>
    </message>
    <message>
        <source>Choose a .vellumbox archive</source>
        <translation>Choisissez une archive .vellumbox</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Présentation</translation>
    </message>
    <message>
        <source>Hide Sidebar</source>
        <translation>Masquer la barre latérale</translation>
    </message>
    <message>
        <source>Show or Hide Toolbar</source>
        <translation>Afficher ou masquer la barre d’outils</translation>
    </message>
    <message>
        <source>Customize Toolbar…</source>
        <translation>Personnaliser la barre d’outils…</translation>
    </message>
    <message>
        <source>&amp;Archive</source>
        <translation>&amp;Archive</translation>
    </message>
    <message>
        <source>Collect New Messages</source>
        <translation>Relever les nouveaux messages</translation>
    </message>
    <message>
        <source>Add IMAP Account…</source>
        <translation>Ajouter un compte IMAP…</translation>
    </message>
    <message>
        <source>Import Local Mail…</source>
        <translation>Importer du courrier local…</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>Convert to Another Format…</source>
        <translation>Convertir dans un autre format…</translation>
    </message>
    <message>
        <source>Verify Integrity</source>
        <translation>Vérifier l’intégrité</translation>
    </message>
    <message>
        <source>Deep Verify (re-hash every message)</source>
        <translation>Vérification approfondie (recalculer chaque empreinte)</translation>
    </message>
    <message>
        <source>Seal Audit Chain Now</source>
        <translation>Sceller la chaîne d’audit maintenant</translation>
    </message>
    <message>
        <source>Control Report…</source>
        <translation>Rapport de contrôle…</translation>
    </message>
    <message>
        <source>Retention Review…</source>
        <translation>Examen de la conservation…</translation>
    </message>
    <message>
        <source>Run a control and write a dated report for signature (GeBüV Art. 10 Abs. 1)</source>
        <translation>Effectuer un contrôle et rédiger un rapport daté à signer (OelDI art. 10 al. 1)</translation>
    </message>
    <message>
        <source>Find Gaps…</source>
        <translation>Chercher les lacunes…</translation>
    </message>
    <message>
        <source>Looks for mail the archive should hold and does not</source>
        <translation>Cherche le courrier que l’archive devrait contenir et ne contient pas</translation>
    </message>
    <message>
        <source>Rebuild Search Index</source>
        <translation>Reconstruire l’index de recherche</translation>
    </message>
    <message>
        <source>A rebuild of this archive&apos;s search index did not finish: the index lacks messages, and searches find only those indexed so far.</source>
        <translation>La reconstruction de l’index de recherche de cette archive ne s’est pas terminée : il manque des messages à l’index, et les recherches ne trouvent que ceux indexés jusqu’ici.</translation>
    </message>
    <message>
        <source>The search index of this archive was written by an earlier version: searches may miss messages that hold a word in another spelling, and a quoted phrase may find messages whose words are not side by side.</source>
        <translation>L’index de recherche de cette archive a été écrit par une version antérieure : les recherches peuvent manquer des messages qui contiennent un mot dans une autre graphie, et une expression entre guillemets peut trouver des messages dont les mots ne se suivent pas.</translation>
    </message>
    <message>
        <source>This version&apos;s SQLite cannot use the search index of this archive: searches look only at the subject, participants and preview of each message.</source>
        <translation>La version de SQLite de ce programme ne peut pas utiliser l’index de recherche de cette archive : les recherches ne portent que sur l’objet, les participants et l’aperçu de chaque message.</translation>
    </message>
    <message>
        <source>Choose Archive ▸ Rebuild Search Index to bring it up to date; the messages themselves are not touched.</source>
        <translation>Choisissez Archive ▸ Reconstruire l’index de recherche pour le mettre à jour ; les messages eux-mêmes ne sont pas modifiés.</translation>
    </message>
    <message>
        <source>Open the archive for writing and choose Archive ▸ Rebuild Search Index to bring it up to date.</source>
        <translation>Ouvrez l’archive en écriture et choisissez Archive ▸ Reconstruire l’index de recherche pour le mettre à jour.</translation>
    </message>
    <message>
        <source>Import Keys from the Keyring…</source>
        <translation>Importer les clés du trousseau…</translation>
    </message>
    <message>
        <source>Only needed for archives created before keys moved into the archive bundle</source>
        <translation>Nécessaire seulement pour les archives créées avant que les clés ne passent dans l’archive</translation>
    </message>
    <message>
        <source>Merge Key Store Backup…</source>
        <translation>Fusionner une sauvegarde du magasin de clés…</translation>
    </message>
    <message>
        <source>Adds the content keys a backup of keys/content-keys.sqlite holds that the archive lacks; replaces none</source>
        <translation>Ajoute les clés de contenu qu’une sauvegarde de keys/content-keys.sqlite contient et qui manquent à l’archive ; n’en remplace aucune</translation>
    </message>
    <message>
        <source>Merge Key Store Backup</source>
        <translation>Fusionner une sauvegarde du magasin de clés</translation>
    </message>
    <message>
        <source>Key store (content-keys.sqlite*);;All files (*)</source>
        <translation>Magasin de clés (content-keys.sqlite*);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Rebuild Catalog from Pack Files…</source>
        <translation>Reconstruire le catalogue à partir des fichiers paquets…</translation>
    </message>
    <message>
        <source>Reconstructs the database from the messages themselves. Use it if the catalog is damaged.</source>
        <translation>Reconstruit la base de données à partir des messages eux-mêmes. À utiliser si le catalogue est endommagé.</translation>
    </message>
    <message>
        <source>Data Subject Request…</source>
        <translation>Demande de la personne concernée…</translation>
    </message>
    <message>
        <source>Review and, on approval, erase everything involving one person</source>
        <translation>Examiner et, après approbation, effacer tout ce qui concerne une personne</translation>
    </message>
    <message>
        <source>New Smart Folder…</source>
        <translation>Nouveau dossier intelligent…</translation>
    </message>
    <message>
        <source>Edit Smart Folder…</source>
        <translation>Modifier le dossier intelligent…</translation>
    </message>
    <message>
        <source>Update All Smart Folder Counts</source>
        <translation>Mettre à jour tous les comptes des dossiers intelligents</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>Aide de %1</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>Effacer le menu</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Afficher dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Copier le chemin</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Lecture seule</translation>
    </message>
    <message>
        <source>%1

Click to show the archive in the file manager.</source>
        <translation>%1

Cliquer pour afficher l’archive dans le gestionnaire de fichiers.</translation>
    </message>
    <message>
        <source>manual disposal</source>
        <translation>destruction manuelle</translation>
    </message>
    <message>
        <source>never deletes</source>
        <translation>ne supprime jamais</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages</source>
        <translation>
            <numerusform>%1 message</numerusform>
            <numerusform>%1 messages</numerusform>
        </translation>
    </message>
    <message>
        <source>saved %1</source>
        <translation>%1 économisés</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barre d’outils</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>Sync IMAP</source>
        <translation>Relever IMAP</translation>
    </message>
    <message>
        <source>Collect new messages from an account already set up, or add one — the mailbox is opened read-only</source>
        <translation>Relever les nouveaux messages d’un compte déjà configuré, ou en ajouter un – la boîte est ouverte en lecture seule</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Import into this archive from mbox, Maildir, Apple Mail, Thunderbird or .eml files</source>
        <translation>Importer dans cette archive depuis mbox, Maildir, Apple Mail, Thunderbird ou des fichiers .eml</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Export the whole archive or the current view, with an index an auditor can read</source>
        <translation>Exporter toute l’archive ou la vue actuelle, avec un index lisible par un auditeur</translation>
    </message>
    <message>
        <source>Switch between the formatted message and its plain text. Remote content never loads.</source>
        <translation>Basculer entre le message mis en forme et son texte brut. Le contenu distant n’est jamais chargé.</translation>
    </message>
    <message>
        <source>Formatted</source>
        <translation>Mis en forme</translation>
    </message>
    <message>
        <source>Plain Text</source>
        <translation>Texte brut</translation>
    </message>
    <message>
        <source>All Headers</source>
        <translation>Tous les en-têtes</translation>
    </message>
    <message>
        <source>Show every header exactly as received</source>
        <translation>Afficher chaque en-tête exactement tel que reçu</translation>
    </message>
    <message>
        <source>Save Message</source>
        <translation>Enregistrer le message</translation>
    </message>
    <message>
        <source>Save this one message as .eml, byte-for-byte as received</source>
        <translation>Enregistrer ce message en .eml, octet pour octet tel que reçu</translation>
    </message>
    <message>
        <source>Erase</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Erase this message&apos;s content by destroying its key (GDPR Art. 17)</source>
        <translation>Effacer le contenu de ce message en détruisant sa clé (RGPD art. 17)</translation>
    </message>
    <message>
        <source>Icon and Text</source>
        <translation>Icône et texte</translation>
    </message>
    <message>
        <source>Icon Only</source>
        <translation>Icône seulement</translation>
    </message>
    <message>
        <source>Text Only</source>
        <translation>Texte seulement</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Rendering</source>
        <translation>Rendu</translation>
    </message>
    <message>
        <source>Add Account…</source>
        <translation>Ajouter un compte…</translation>
    </message>
    <message>
        <source>Something went wrong</source>
        <translation>Un problème est survenu</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Copy Details</source>
        <translation>Copier les détails</translation>
    </message>
    <message>
        <source>What this means…</source>
        <translation>Ce que cela signifie…</translation>
    </message>
    <message>
        <source>the error</source>
        <translation>l’erreur</translation>
    </message>
    <message>
        <source>Rebuild the catalog from the pack files?</source>
        <translation>Reconstruire le catalogue à partir des fichiers paquets ?</translation>
    </message>
    <message>
        <source>The database is an index, not the record of truth: the messages, keys and legal holds all live outside it. Rebuilding reconstructs it from the pack files and keeps the current database alongside as catalog.sqlite.broken-&lt;date&gt;. Nothing is deleted, but on a large archive this takes a while.</source>
        <translation>La base de données est un index, pas l’enregistrement qui fait foi : les messages, les clés et les conservations légales sont tous hors d’elle. La reconstruction la refait à partir des fichiers paquets et garde la base actuelle à côté sous le nom catalog.sqlite.broken-&lt;date&gt;. Rien n’est supprimé, mais sur une grande archive cela prend un moment.</translation>
    </message>
    <message>
        <source>The audit journal is not the one this archive&apos;s catalog and seals last saw: the rebuild keeps every message and legal hold that only the journal&apos;s other entries would erase or release, and names them; it gives up what the catalog and newer seals showed beyond the journal.</source>
        <translation>Le journal d’audit n’est pas celui que le catalogue et les sceaux de cette archive ont vu en dernier : la reconstruction conserve chaque message et chaque conservation légale que seules les autres entrées du journal effaceraient ou lèveraient, et les nomme ; elle abandonne ce que le catalogue et les sceaux plus récents montraient au-delà du journal.</translation>
    </message>
    <message>
        <source>Rebuild</source>
        <translation>Reconstruire</translation>
    </message>
    <message>
        <source>Rename tag</source>
        <translation>Renommer l’étiquette</translation>
    </message>
    <message>
        <source>The tag keeps its messages. The change is recorded in the audit chain.</source>
        <translation>L’étiquette garde ses messages. Le changement est consigné dans la chaîne d’audit.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Delete the tag “%1”?</source>
        <translation>Supprimer l’étiquette « %1 » ?</translation>
    </message>
    <message>
        <source>The tag is removed from every message that carries it. No message is deleted or altered, and the removal is recorded in the audit chain.</source>
        <translation>L’étiquette est retirée de chaque message qui la porte. Aucun message n’est supprimé ni modifié, et le retrait est consigné dans la chaîne d’audit.</translation>
    </message>
    <message>
        <source>Delete Tag</source>
        <translation>Supprimer l’étiquette</translation>
    </message>
    <message>
        <source>Rename account</source>
        <translation>Renommer le compte</translation>
    </message>
    <message>
        <source>The label only. Messages, mailboxes and history are untouched, and the change is recorded in the audit chain.</source>
        <translation>Le libellé seulement. Les messages, les boîtes et l’historique restent intacts, et le changement est consigné dans la chaîne d’audit.</translation>
    </message>
    <message>
        <source>E-mail message (*.eml)</source>
        <translation>Message électronique (*.eml)</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>%1 copié</translation>
    </message>
    <message>
        <source>from:billing  subject:&quot;Rechnung&quot;  has:attachment  after:2023-01-01</source>
        <translation>from:billing  subject:&quot;Rechnung&quot;  has:attachment  after:2023-01-01</translation>
    </message>
    <message>
        <source>Search as You Type</source>
        <translation>Rechercher pendant la saisie</translation>
    </message>
    <message>
        <source>No Recent Searches</source>
        <translation>Aucune recherche récente</translation>
    </message>
    <message>
        <source>Recent Searches</source>
        <translation>Recherches récentes</translation>
    </message>
    <message>
        <source>Clear Recent Searches</source>
        <translation>Effacer les recherches récentes</translation>
    </message>
    <message>
        <source>full text</source>
        <translation>texte intégral</translation>
    </message>
    <message>
        <source>searching the messages indexed so far</source>
        <translation>recherche dans les messages indexés jusqu’ici</translation>
    </message>
    <message>
        <source>an earlier version&apos;s search index: some spellings are missed</source>
        <translation>index de recherche d’une version antérieure : certaines graphies sont manquées</translation>
    </message>
    <message>
        <source>no full-text index: only subject, participants and preview are searched</source>
        <translation>pas d’index en texte intégral : seuls l’objet, les participants et l’aperçu sont parcourus</translation>
    </message>
    <message>
        <source>Searched in the full-text index: the subject, the participants, the first 1,048,576 characters of each message&apos;s text and the first 4,194,304 bytes of its attachments&apos; text (1,048,576 of one attachment). Words beyond these are not found.</source>
        <translation>Recherche dans l’index en texte intégral : l’objet, les participants, les 1 048 576 premiers caractères du texte de chaque message et les 4 194 304 premiers octets du texte de ses pièces jointes (1 048 576 pour une seule pièce jointe). Les mots au-delà ne sont pas trouvés.</translation>
    </message>
    <message>
        <source>%@: one message</source>
        <translation>%@ : un message</translation>
    </message>
    <message>
        <source>%@: %@ messages</source>
        <translation>%@ : %@ messages</translation>
    </message>
    <message>
        <source>Tagged “%@”</source>
        <translation>Étiqueté « %@ »</translation>
    </message>
    <message>
        <source>Tagged %@ messages “%@”</source>
        <translation>%@ messages étiquetés « %@ »</translation>
    </message>
    <message>
        <source>No archive open</source>
        <translation>Aucune archive ouverte</translation>
    </message>
    <message>
        <source>An archive holds your mail in compressed, tamper-evident storage with a signed audit chain.</source>
        <translation>Une archive conserve vos e-mails sous forme compressée et infalsifiable, avec une chaîne d’audit signée.</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Récentes</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothèque</translation>
    </message>
    <message>
        <source>All Mail</source>
        <translation>Tous les messages</translation>
    </message>
    <message>
        <source>With Attachments</source>
        <translation>Avec pièces jointes</translation>
    </message>
    <message>
        <source>Senders</source>
        <translation>Expéditeurs</translation>
    </message>
    <message>
        <source>Duplicate Files</source>
        <translation>Fichiers en double</translation>
    </message>
    <message>
        <source>Viewing</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Smart Folders</source>
        <translation>Dossiers intelligents</translation>
    </message>
    <message>
        <source>just now</source>
        <translation>à l’instant</translation>
    </message>
    <message>
        <source>Counted %1; the archive has changed since</source>
        <translation>Compté %1 ; l’archive a changé depuis</translation>
    </message>
    <message>
        <source>Counted %1</source>
        <translation>Compté %1</translation>
    </message>
    <message>
        <source>New…</source>
        <translation>Nouveau…</translation>
    </message>
    <message>
        <source>%1 › %2</source>
        <translation>%1 › %2</translation>
    </message>
    <message>
        <source>Years</source>
        <translation>Années</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Étiquettes</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Tableau de bord</translation>
    </message>
    <message>
        <source>Audit Log</source>
        <translation>Journal d’audit</translation>
    </message>
    <message>
        <source>Legal Holds</source>
        <translation>Conservations légales</translation>
    </message>
    <message>
        <source>Retention</source>
        <translation>Conservation</translation>
    </message>
    <message>
        <source>Accounts</source>
        <translation>Comptes</translation>
    </message>
    <message>
        <source>Edit this smart folder</source>
        <translation>Modifier ce dossier intelligent</translation>
    </message>
    <message>
        <source>Show All Mail from This Account</source>
        <translation>Afficher tous les messages de ce compte</translation>
    </message>
    <message>
        <source>Export This Account…</source>
        <translation>Exporter ce compte…</translation>
    </message>
    <message>
        <source>New Smart Folder from This Account…</source>
        <translation>Nouveau dossier intelligent à partir de ce compte…</translation>
    </message>
    <message>
        <source>Rename Account…</source>
        <translation>Renommer le compte…</translation>
    </message>
    <message>
        <source>%1 messages in %2 mailboxes</source>
        <translation>%1 messages dans %2 boîtes</translation>
    </message>
    <message>
        <source>Export This Mailbox…</source>
        <translation>Exporter cette boîte…</translation>
    </message>
    <message>
        <source>Copy Mailbox Path</source>
        <translation>Copier le chemin de la boîte</translation>
    </message>
    <message>
        <source>Edit…</source>
        <translation>Modifier…</translation>
    </message>
    <message>
        <source>Update Count</source>
        <translation>Mettre à jour le nombre</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Export These Messages…</source>
        <translation>Exporter ces messages…</translation>
    </message>
    <message>
        <source>Copy Rules</source>
        <translation>Copier les règles</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>One message</source>
        <translation>Un message</translation>
    </message>
    <message>
        <source> — count is out of date</source>
        <translation> — le nombre n’est plus à jour</translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <source>New Smart Folder from This Tag…</source>
        <translation>Nouveau dossier intelligent à partir de cette étiquette…</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Correspondre à</translation>
    </message>
    <message>
        <source>of the following</source>
        <translation>des conditions suivantes</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Règle</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Groupe</translation>
    </message>
    <message>
        <source>A nested group, for combining an “any” inside an “all”</source>
        <translation>Un groupe imbriqué, pour combiner un « any » dans un « all »</translation>
    </message>
    <message>
        <source>Choose one that is already in this archive</source>
        <translation>Choisir une valeur déjà présente dans cette archive</translation>
    </message>
    <message>
        <source>Smart Folder</source>
        <translation>Dossier intelligent</translation>
    </message>
    <message>
        <source>Choose an icon</source>
        <translation>Choisir une icône</translation>
    </message>
    <message>
        <source>Smart folder name</source>
        <translation>Nom du dossier intelligent</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
    </message>
    <message>
        <source>Add a rule to see how many messages match</source>
        <translation>Ajoutez une règle pour voir combien de messages correspondent</translation>
    </message>
    <message>
        <source>One message matches</source>
        <translation>Un message correspond</translation>
    </message>
    <message>
        <source>%1 messages match</source>
        <translation>%1 messages correspondent</translation>
    </message>
    <message>
        <source>Renamed the account to “%@”</source>
        <translation>Compte renommé en « %@ »</translation>
    </message>
    <message>
        <source>No duplicate accounts found</source>
        <translation>Aucun compte en double trouvé</translation>
    </message>
    <message>
        <source>Merged one duplicate account — no message was changed</source>
        <translation>Un compte en double fusionné — aucun message n’a été modifié</translation>
    </message>
    <message>
        <source>Merged %lld duplicate accounts — no message was changed</source>
        <translation>%lld comptes en double fusionnés — aucun message n’a été modifié</translation>
    </message>
    <message>
        <source>Removed the account “%@”</source>
        <translation>Compte « %@ » supprimé</translation>
    </message>
    <message numerus="yes">
        <source>No longer collecting “%@” — its %@ messages stay</source>
        <translation>
            <numerusform>« %1$@ » n’est plus relevé — son %2$@ message reste</numerusform>
            <numerusform>« %1$@ » n’est plus relevé — ses %2$@ messages restent</numerusform>
        </translation>
    </message>
    <message>
        <source>Archive is open read-only</source>
        <translation>L’archive est ouverte en lecture seule</translation>
    </message>
    <message>
        <source>Syncing %@</source>
        <translation>Relève de %@</translation>
    </message>
    <message>
        <source>Collection cancelled before anything was collected</source>
        <translation>Relève annulée avant que quoi que ce soit soit relevé</translation>
    </message>
    <message>
        <source>No saved sign-in for this account.</source>
        <translation>Aucune connexion enregistrée pour ce compte.</translation>
    </message>
    <message>
        <source>Restoring to %@</source>
        <translation>Restauration vers %@</translation>
    </message>
    <message>
        <source>Restored %@ to %@</source>
        <translation>%1$@ restaurés dans %2$@</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ failed</source>
        <translation>%1$@ restaurés dans %2$@, %3$@ en échec</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ already there</source>
        <translation>%1$@ restaurés dans %2$@, %3$@ déjà présents</translation>
    </message>
    <message>
        <source>Restored %@ to %@, %@ already there, %@ failed</source>
        <translation>%1$@ restaurés dans %2$@, %3$@ déjà présents, %4$@ en échec</translation>
    </message>
    <message>
        <source>Automatic collection is off for this copy. The job on this computer collects the copy at %@ and was left as it is.</source>
        <translation>La relève automatique est désactivée pour cette copie. La tâche de cet ordinateur relève la copie située à %@ et a été laissée telle quelle.</translation>
    </message>
    <message>
        <source>The scheduled job on this computer collects another copy of this archive, at %@, so it was not started from here. Applying the schedule here moves the job to this copy, and that one stops being collected.</source>
        <translation>La tâche planifiée de cet ordinateur relève une autre copie de cette archive, située à %@ ; elle n’a donc pas été lancée d’ici. Appliquer la planification ici déplace la tâche vers cette copie, et l’autre n’est plus relevée.</translation>
    </message>
    <message>
        <source>The scheduled job could not be started. Apply the schedule again to reinstall it.</source>
        <translation>La tâche planifiée n’a pas pu être lancée. Appliquez à nouveau la planification pour la réinstaller.</translation>
    </message>
    <message>
        <source>Checking saved sign-ins</source>
        <translation>Vérification des connexions enregistrées</translation>
    </message>
    <message>
        <source>Still not readable: %@</source>
        <translation>Toujours illisibles : %@</translation>
    </message>
    <message>
        <source>Permission was given for now, but an unattended run still cannot read the sign-ins. Have the login keyring unlocked when you sign in to the computer.</source>
        <translation>L’autorisation a été donnée pour l’instant, mais une exécution sans surveillance ne peut toujours pas lire les connexions. Faites déverrouiller le trousseau de session lorsque vous ouvrez une session sur l’ordinateur.</translation>
    </message>
    <message>
        <source>%@ sign-ins can be read — scheduled collection will work</source>
        <translation>%@ connexions sont lisibles — la relève planifiée fonctionnera</translation>
    </message>
    <message>
        <source>Automatic collection</source>
        <translation>Relève automatique</translation>
    </message>
    <message>
        <source>Restore to the mail server</source>
        <translation>Restaurer sur le serveur de messagerie</translation>
    </message>
    <message>
        <source>The messages are appended to a mailbox on the server, with their original date. Mail programs using the account will show them at the next refresh. Nothing in the archive changes.</source>
        <translation>Les messages sont ajoutés à une boîte aux lettres du serveur, avec leur date d’origine. Les logiciels de messagerie qui utilisent le compte les afficheront à la prochaine actualisation. Rien ne change dans l’archive.</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Compte</translation>
    </message>
    <message>
        <source>Mailbox</source>
        <translation>Boîte aux lettres</translation>
    </message>
    <message>
        <source>Asking the server which mailboxes it has…</source>
        <translation>Demande au serveur quelles boîtes aux lettres il possède…</translation>
    </message>
    <message>
        <source>Put them in</source>
        <translation>Les placer dans</translation>
    </message>
    <message>
        <source>No mailboxes yet. The server is asked when this opens; if nothing appeared, the sign-in for this account no longer works.</source>
        <translation>Aucune boîte aux lettres pour l’instant. Le serveur est interrogé à l’ouverture ; si rien n’est apparu, la connexion de ce compte ne fonctionne plus.</translation>
    </message>
    <message>
        <source>The copy is recorded where it lands, so the next collection leaves it alone. A server that does not report the number it gave the message is the exception: then the copy comes back on the next collection, and is recognised as the same message only if the server hands it back exactly as it went in.</source>
        <translation>La copie est enregistrée là où elle arrive, de sorte que la prochaine relève n’y touche pas. L’exception est un serveur qui n’indique pas le numéro qu’il a donné au message : la copie revient alors à la relève suivante et n’est reconnue comme le même message que si le serveur la rend exactement telle qu’elle est entrée.</translation>
    </message>
    <message>
        <source>A restore is recorded in the audit chain for each message, with the server and the mailbox it went to.</source>
        <translation>Une restauration est enregistrée dans la chaîne d’audit pour chaque message, avec le serveur et la boîte aux lettres de destination.</translation>
    </message>
    <message>
        <source>Messages the mailbox already holds (the same Message-ID, or the same size without one) are left out: restored twice, they are there once.</source>
        <translation>Les messages que la boîte aux lettres contient déjà (même Message-ID ou, à défaut, même taille) sont laissés de côté : restaurés deux fois, ils n’y sont qu’une fois.</translation>
    </message>
    <message>
        <source>Collect new mail automatically</source>
        <translation>Relever automatiquement le nouveau courrier</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>Semaine</translation>
    </message>
    <message>
        <source>Every</source>
        <translation>Chaque</translation>
    </message>
    <message>
        <source>At</source>
        <translation>À</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Le</translation>
    </message>
    <message>
        <source>The collection runs on this computer whether or not Vellumbox is open, and a run that was missed while the computer was asleep or off happens once it is back. Sign-ins that can only be read with you present cannot be used unattended.</source>
        <translation>La relève s’exécute sur cet ordinateur, que Vellumbox soit ouvert ou non, et une exécution manquée pendant que l’ordinateur était en veille ou éteint a lieu dès son retour. Les connexions qui ne peuvent être lues qu’en votre présence ne peuvent pas servir sans surveillance.</translation>
    </message>
    <message>
        <source>This archive is open for reading only, because another program has it. The schedule cannot be changed from here.</source>
        <translation>Cette archive est ouverte en lecture seule, car un autre programme l’utilise. La planification ne peut pas être modifiée d’ici.</translation>
    </message>
    <message>
        <source>Grant keyring access…</source>
        <translation>Autoriser l’accès au trousseau…</translation>
    </message>
    <message>
        <source>Read each saved sign-in now, so the keyring asks while you are here rather than during a scheduled run</source>
        <translation>Lire maintenant chaque connexion enregistrée, pour que le trousseau pose la question pendant que vous êtes là plutôt que pendant une exécution planifiée</translation>
    </message>
    <message>
        <source>Has not run yet.</source>
        <translation>Pas encore exécutée.</translation>
    </message>
    <message>
        <source>How this works…</source>
        <translation>Comment ça marche…</translation>
    </message>
    <message>
        <source>Not applied yet</source>
        <translation>Pas encore appliqué</translation>
    </message>
    <message>
        <source>Run Now</source>
        <translation>Exécuter maintenant</translation>
    </message>
    <message>
        <source>Start the scheduled collection right away, the way the timer would</source>
        <translation>Lancer tout de suite la relève planifiée, comme le ferait le minuteur</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>every hour</source>
        <translation>toutes les heures</translation>
    </message>
    <message>
        <source>every day at %1</source>
        <translation>tous les jours à %1</translation>
    </message>
    <message>
        <source>every %1 at %2</source>
        <translation>chaque %1 à %2</translation>
    </message>
    <message>
        <source>The job on this computer collects another copy of this archive, at %1, so this copy is not collected and “Run Now” is not available here. Applying the schedule here moves the job to this copy, and that one stops being collected.</source>
        <translation>La tâche de cet ordinateur relève une autre copie de cette archive, située à %1 ; cette copie-ci n’est donc pas relevée et « Exécuter maintenant » n’est pas disponible ici. Appliquer la planification ici déplace la tâche vers cette copie, et l’autre n’est plus relevée.</translation>
    </message>
    <message>
        <source>The schedule is set in the archive, but this computer has no job for it yet. Apply to create one.</source>
        <translation>La planification est définie dans l’archive, mais cet ordinateur n’a pas encore de tâche pour elle. Appliquez-la pour en créer une.</translation>
    </message>
    <message>
        <source>The job exists but the timer is not active. Apply again to start it.</source>
        <translation>La tâche existe, mais le minuteur n’est pas actif. Appliquez à nouveau pour le démarrer.</translation>
    </message>
    <message>
        <source>Scheduled on this computer — </source>
        <translation>Planifiée sur cet ordinateur — </translation>
    </message>
    <message>
        <source>Last run %1 — succeeded</source>
        <translation>Dernière exécution %1 — réussie</translation>
    </message>
    <message>
        <source>Last run %1 — failed</source>
        <translation>Dernière exécution %1 — échouée</translation>
    </message>
    <message>
        <source> Messages</source>
        <translation> messages</translation>
    </message>
    <message>
        <source>%1 messages selected</source>
        <translation>%1 messages sélectionnés</translation>
    </message>
    <message>
        <source>Show All Mail with %1</source>
        <translation>Afficher tous les messages avec %1</translation>
    </message>
    <message>
        <source>Show This Conversation</source>
        <translation>Afficher cette conversation</translation>
    </message>
    <message>
        <source>Tag%1</source>
        <translation>Tags pour :%1</translation>
    </message>
    <message>
        <source>Restore%1 to the Mail Server…</source>
        <translation>Restaurer sur le serveur de messagerie :%1…</translation>
    </message>
    <message>
        <source>Restore to the Mail Server…</source>
        <translation>Restaurer sur le serveur de messagerie…</translation>
    </message>
    <message>
        <source>Print%1…</source>
        <translation>Imprimer :%1…</translation>
    </message>
    <message>
        <source>Save%1 as .eml…</source>
        <translation>Enregistrer en .eml :%1…</translation>
    </message>
    <message>
        <source>Save as .eml…</source>
        <translation>Enregistrer en .eml…</translation>
    </message>
    <message>
        <source>Export%1…</source>
        <translation>Exporter :%1…</translation>
    </message>
    <message>
        <source>Copy Subjects</source>
        <translation>Copier les objets</translation>
    </message>
    <message>
        <source>Copy Subject</source>
        <translation>Copier l’objet</translation>
    </message>
    <message>
        <source>Copy Message-IDs</source>
        <translation>Copier les Message-ID</translation>
    </message>
    <message>
        <source>Copy Message-ID</source>
        <translation>Copier le Message-ID</translation>
    </message>
    <message>
        <source>Copy SHA-256 Digests</source>
        <translation>Copier les empreintes SHA-256</translation>
    </message>
    <message>
        <source>Copy SHA-256</source>
        <translation>Copier le SHA-256</translation>
    </message>
    <message>
        <source>Copy Sender Address</source>
        <translation>Copier l’adresse de l’expéditeur</translation>
    </message>
    <message>
        <source>Place a Legal Hold…</source>
        <translation>Placer une conservation légale…</translation>
    </message>
    <message>
        <source>Erase This Message…</source>
        <translation>Effacer ce message…</translation>
    </message>
    <message>
        <source>New Tag…</source>
        <translation>Nouveau tag…</translation>
    </message>
    <message>
        <source>Choose where to save %1 messages</source>
        <translation>Choisissez où enregistrer %1 messages</translation>
    </message>
    <message>
        <source>Save Here</source>
        <translation>Enregistrer ici</translation>
    </message>
    <message>
        <source>Nothing matches this view.</source>
        <translation>Rien ne correspond à cette vue.</translation>
    </message>
    <message>
        <source>%1%2 · %3 ms</source>
        <translation>%1%2 · %3 ms</translation>
    </message>
    <message>
        <source>edited %1</source>
        <translation>modifiée %1</translation>
    </message>
    <message>
        <source>Add a note</source>
        <translation>Ajouter une note</translation>
    </message>
    <message>
        <source>Annotations</source>
        <translation>Annotations</translation>
    </message>
    <message>
        <source>Tags and notes are stored beside the message, never in it — the archived bytes and their digest stay exactly as received. Adding, changing or removing one is recorded in the audit chain with who did it and when.</source>
        <translation>Les tags et les notes sont conservés à côté du message, jamais dedans — les octets archivés et leur empreinte restent exactement tels que reçus. Chaque ajout, modification ou suppression est consigné dans la chaîne d’audit avec son auteur et sa date.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>Copier l’image</translation>
    </message>
    <message>
        <source>Copy Image Address</source>
        <translation>Copier l’adresse de l’image</translation>
    </message>
    <message>
        <source>the note</source>
        <translation>la note</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Size of the message as received</source>
        <translation>Taille du message tel que reçu</translation>
    </message>
    <message>
        <source>%1, and one other mailbox</source>
        <translation>%1 et une autre boîte aux lettres</translation>
    </message>
    <message>
        <source>%1, and %2 other mailboxes</source>
        <translation>%1 et %2 autres boîtes aux lettres</translation>
    </message>
    <message>
        <source>Flagged</source>
        <translation>Signalé</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Répondu</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>Brouillon</translation>
    </message>
    <message>
        <source>Marked for deletion on the server</source>
        <translation>Marqué pour suppression sur le serveur</translation>
    </message>
    <message>
        <source>Unread</source>
        <translation>Non lu</translation>
    </message>
    <message>
        <source>erased</source>
        <translation>effacé</translation>
    </message>
    <message>
        <source>Remove this tag from the message</source>
        <translation>Retirer ce tag du message</translation>
    </message>
    <message>
        <source>Show Everything Tagged “%1”</source>
        <translation>Afficher tout ce qui porte le tag « %1 »</translation>
    </message>
    <message>
        <source>Remove from This Message</source>
        <translation>Retirer de ce message</translation>
    </message>
    <message>
        <source>Tags are the archive&apos;s own words about a message, kept apart from the flags the mail server gave it. Applying and removing one is recorded in the audit chain.</source>
        <translation>Les tags sont les mots propres de l’archive sur un message, distincts des indicateurs posés par le serveur de messagerie. Chaque ajout ou retrait est consigné dans la chaîne d’audit.</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Existing</source>
        <translation>Existants</translation>
    </message>
    <message>
        <source>Tag name</source>
        <translation>Nom du tag</translation>
    </message>
    <message>
        <source>New tag</source>
        <translation>Nouveau tag</translation>
    </message>
    <message>
        <source>A tag is the archive&apos;s own word about a message — a matter, a case, a disclosure — kept apart from the flags the mail server gave it. Applying one is recorded in the audit chain.</source>
        <translation>Un tag est le mot propre de l’archive sur un message — une affaire, un dossier, une communication — distinct des indicateurs du serveur de messagerie. Son application est consignée dans la chaîne d’audit.</translation>
    </message>
    <message>
        <source>Add Tag</source>
        <translation>Ajouter le tag</translation>
    </message>
    <message>
        <source>Tag %1 Messages</source>
        <translation>Ajouter le tag à %1 messages</translation>
    </message>
    <message>
        <source>Orchard matter, disclosed March 2026, …</source>
        <translation>Affaire Orchard, communiqué mars 2026, …</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>A tag with this name already exists; the messages will be added to it.</source>
        <translation>Un tag de ce nom existe déjà ; les messages y seront ajoutés.</translation>
    </message>
    <message>
        <source>(no subject)</source>
        <translation>(sans objet)</translation>
    </message>
    <message>
        <source>%@ of %@ original</source>
        <translation>%1$@ sur %2$@ à l’origine</translation>
    </message>
    <message>
        <source>%@ message</source>
        <translation>%@ pour le message</translation>
    </message>
    <message>
        <source>%@ in one attachment</source>
        <translation>%@ dans une pièce jointe</translation>
    </message>
    <message>
        <source>%@ in %@ attachments</source>
        <translation>%1$@ dans %2$@ pièces jointes</translation>
    </message>
    <message>
        <source>(%@ shared with other messages)</source>
        <translation>(%@ partagés avec d’autres messages)</translation>
    </message>
    <message>
        <source>one remote image</source>
        <translation>une image distante</translation>
    </message>
    <message>
        <source>%@ remote images</source>
        <translation>%@ images distantes</translation>
    </message>
    <message>
        <source>one tracking pixel</source>
        <translation>un pixel espion</translation>
    </message>
    <message>
        <source>%@ tracking pixels</source>
        <translation>%@ pixels espions</translation>
    </message>
    <message>
        <source>one other reference</source>
        <translation>une autre référence</translation>
    </message>
    <message>
        <source>%@ other references</source>
        <translation>%@ autres références</translation>
    </message>
    <message>
        <source>%@ remote references</source>
        <translation>%@ références distantes</translation>
    </message>
    <message>
        <source>Not loaded: %@</source>
        <translation>Non chargé : %@</translation>
    </message>
    <message>
        <source>%@ — keep until %@</source>
        <translation>%1$@ — conserver jusqu’au %2$@</translation>
    </message>
    <message>
        <source>%@ until %@</source>
        <translation>%1$@ jusqu’au %2$@</translation>
    </message>
    <message numerus="yes">
        <source>%@ years from the end of the financial year on %@, so kept until %@</source>
        <translation>
            <numerusform>%1$@ an à compter de la fin de l’exercice le %2$@, donc conservé jusqu’au %3$@</numerusform>
            <numerusform>%1$@ ans à compter de la fin de l’exercice le %2$@, donc conservé jusqu’au %3$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ years from the end of the calendar year %@, so kept until %@</source>
        <translation>
            <numerusform>%1$@ an à compter de la fin de l’année civile %2$@, donc conservé jusqu’au %3$@</numerusform>
            <numerusform>%1$@ ans à compter de la fin de l’année civile %2$@, donc conservé jusqu’au %3$@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ years, so kept until %@</source>
        <translation>
            <numerusform>%1$@ an, donc conservé jusqu’au %2$@</numerusform>
            <numerusform>%1$@ ans, donc conservé jusqu’au %2$@</numerusform>
        </translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Stocké</translation>
    </message>
    <message>
        <source>Archived</source>
        <translation>Archivé</translation>
    </message>
    <message>
        <source>Mailboxes</source>
        <translation>Boîtes aux lettres</translation>
    </message>
    <message>
        <source>Previously</source>
        <translation>Auparavant</translation>
    </message>
    <message>
        <source>Marked deleted</source>
        <translation>Marqué supprimé</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lu</translation>
    </message>
    <message>
        <source>%@ in %@</source>
        <translation>%1$@ dans %2$@</translation>
    </message>
    <message>
        <source>No subject</source>
        <translation>Sans objet</translation>
    </message>
    <message>
        <source>Reading %1…</source>
        <translation>Lecture de %1…</translation>
    </message>
    <message>
        <source>Create or open an archive to begin.</source>
        <translation>Créez ou ouvrez une archive pour commencer.</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 est vide</translation>
    </message>
    <message>
        <source>Bring mail in and it will be stored compressed, searchable, and byte-for-byte as received.</source>
        <translation>Apportez du courrier : il sera stocké compressé, consultable et octet pour octet tel que reçu.</translation>
    </message>
    <message>
        <source>Sync an IMAP Account…</source>
        <translation>Synchroniser un compte IMAP…</translation>
    </message>
    <message>
        <source>The mailbox is opened read-only — nothing on the server changes.</source>
        <translation>La boîte aux lettres est ouverte en lecture seule — rien ne change sur le serveur.</translation>
    </message>
    <message>
        <source>No message selected</source>
        <translation>Aucun message sélectionné</translation>
    </message>
    <message>
        <source>Pick a message to read it.</source>
        <translation>Choisissez un message pour le lire.</translation>
    </message>
    <message>
        <source>Show all mail with %1</source>
        <translation>Afficher tout le courrier avec %1</translation>
    </message>
    <message>
        <source>Copy Address</source>
        <translation>Copier l’adresse</translation>
    </message>
    <message>
        <source>Export This Correspondence…</source>
        <translation>Exporter cette correspondance…</translation>
    </message>
    <message>
        <source>Data Subject Request for %1…</source>
        <translation>Demande de la personne concernée pour %1…</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>+%1 de plus</translation>
    </message>
    <message>
        <source>Provenance</source>
        <translation>Provenance</translation>
    </message>
    <message>
        <source>Show the archive record: hash, stored size, retention, mailboxes</source>
        <translation>Afficher la fiche d’archive : empreinte, taille stockée, conservation, boîtes aux lettres</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Show host</source>
        <translation>Afficher l’hôte</translation>
    </message>
    <message>
        <source>Show %1 hosts</source>
        <translation>Afficher %1 hôtes</translation>
    </message>
    <message>
        <source>Erase this message permanently?</source>
        <translation>Effacer définitivement ce message ?</translation>
    </message>
    <message>
        <source>The content key is destroyed, which makes the message body unrecoverable. The pack bytes and the audit chain stay untouched, so the archive&apos;s integrity proof still holds. Reason recorded: %1</source>
        <translation>La clé de contenu est détruite, ce qui rend le corps du message irrécupérable. Les octets des paquets et la chaîne d’audit restent intacts, la preuve d’intégrité de l’archive reste donc valable. Motif enregistré : %1</translation>
    </message>
    <message>
        <source>Erase content</source>
        <translation>Effacer le contenu</translation>
    </message>
    <message>
        <source>Integrity check found problems</source>
        <translation>La vérification d’intégrité a trouvé des problèmes</translation>
    </message>
    <message>
        <source>Everything checked is satisfied</source>
        <translation>Tout ce qui a été vérifié est satisfait</translation>
    </message>
    <message>
        <source>Technically sound — one requirement still outstanding</source>
        <translation>Techniquement correct — une exigence reste en suspens</translation>
    </message>
    <message>
        <source>Technically sound — %@ requirements still outstanding</source>
        <translation>Techniquement correct — %@ exigences restent en suspens</translation>
    </message>
    <message>
        <source>Deep integrity check</source>
        <translation>Vérification d’intégrité approfondie</translation>
    </message>
    <message>
        <source>Rebuilding the search index</source>
        <translation>Reconstruction de l’index de recherche</translation>
    </message>
    <message>
        <source>Rebuilding the catalog from the pack files</source>
        <translation>Reconstruction du catalogue à partir des fichiers de paquets</translation>
    </message>
    <message>
        <source>Merging the key store backup</source>
        <translation>Fusion de la sauvegarde du magasin de clés</translation>
    </message>
    <message>
        <source>No private temporary folder could be made for printing.</source>
        <translation>Impossible de créer un dossier temporaire privé pour l’impression.</translation>
    </message>
    <message>
        <source>Correspondence</source>
        <translation>Correspondance</translation>
    </message>
    <message>
        <source>Preparing the document</source>
        <translation>Préparation du document</translation>
    </message>
    <message>
        <source>The retention review failed: %@</source>
        <translation>L’examen de conservation a échoué : %@</translation>
    </message>
    <message>
        <source>Nothing has passed its retention period</source>
        <translation>Rien n’a dépassé sa durée de conservation</translation>
    </message>
    <message>
        <source>%@ past their period</source>
        <translation>%@ au-delà de leur durée</translation>
    </message>
    <message>
        <source>, %@ held back by a legal hold</source>
        <translation>, %@ retenus par une conservation légale</translation>
    </message>
    <message>
        <source>Reviewed — %@</source>
        <translation>Examiné — %@</translation>
    </message>
    <message>
        <source>Working out keep-until dates</source>
        <translation>Calcul des dates de conservation</translation>
    </message>
    <message>
        <source>Keep-until dates worked out again: %@ moved. Nothing was deleted.</source>
        <translation>Dates de conservation recalculées : %@ déplacées. Rien n’a été supprimé.</translation>
    </message>
    <message>
        <source>Re-applying retention rules</source>
        <translation>Réapplication des règles de conservation</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>Plain text</source>
        <translation>Texte brut</translation>
    </message>
    <message>
        <source>Save as PDF or Text</source>
        <translation>Enregistrer en PDF ou en texte</translation>
    </message>
    <message>
        <source>The printed pages could not be written to %1.</source>
        <translation>Les pages imprimées n’ont pas pu être écrites dans %1.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>%@ was cancelled; nothing was changed</source>
        <translation>%@ a été annulé ; rien n’a été modifié</translation>
    </message>
    <message numerus="yes">
        <source>Exported %@ messages to %@</source>
        <translation>
            <numerusform>%@ message exporté vers %@</numerusform>
            <numerusform>%@ messages exportés vers %@</numerusform>
        </translation>
    </message>
    <message>
        <source>Building a portable export</source>
        <translation>Création d’un export portable</translation>
    </message>
    <message>
        <source>Writing the .zip</source>
        <translation>Écriture du .zip</translation>
    </message>
    <message>
        <source>Exporting messages</source>
        <translation>Export des messages</translation>
    </message>
    <message>
        <source>Exporting</source>
        <translation>Exportation</translation>
    </message>
    <message>
        <source>, %@ could not be exported</source>
        <translation>, %@ n’ont pas pu être exportés</translation>
    </message>
    <message>
        <source>, attachment files that could not be read: %@</source>
        <translation>, fichiers joints illisibles : %@</translation>
    </message>
    <message>
        <source>, %@ not mail (see Settings ▸ General)</source>
        <translation>, %@ non-courriels (voir Réglages ▸ Général)</translation>
    </message>
    <message>
        <source>, %@ not imported</source>
        <translation>, %@ non importés</translation>
    </message>
    <message>
        <source>, %@ attachments left out</source>
        <translation>, %@ pièces jointes omises</translation>
    </message>
    <message>
        <source>, %@ stored without all their parts or addresses listed</source>
        <translation>, %@ enregistrés sans la liste complète de leurs parties ou adresses</translation>
    </message>
    <message numerus="yes">
        <source>%@ could not be read or stored and are not in the archive. The import is recorded in the audit journal with them counted as failed.</source>
        <translation>
            <numerusform>%@ message n’a pas pu être lu ou enregistré et n’est pas dans l’archive. L’import est consigné dans le journal d’audit, où il est compté comme échoué.</numerusform>
            <numerusform>%@ n’ont pas pu être lus ou enregistrés et ne sont pas dans l’archive. L’import est consigné dans le journal d’audit, où ils sont comptés comme échoués.</numerusform>
        </translation>
    </message>
    <message>
        <source>Importing %@</source>
        <translation>Import : %@</translation>
    </message>
    <message>
        <source>Some messages were not imported</source>
        <translation>Certains messages n’ont pas été importés</translation>
    </message>
    <message>
        <source>Attachments left out of stored messages: %@. Each message names the ones it lacks in an X-Vellumbox-Missing-Attachment header field.</source>
        <translation>Pièces jointes omises des messages enregistrés : %@. Chaque message nomme celles qui lui manquent dans un champ d&apos;en-tête X-Vellumbox-Missing-Attachment.</translation>
    </message>
    <message>
        <source>Files set aside as not mail: %@. They are not in the archive; to archive them as they are, turn on “Archive files that are not mail” in Settings ▸ General and import the source again.</source>
        <translation>Fichiers mis de côté comme n&apos;étant pas des messages : %@. Ils ne sont pas dans l&apos;archive ; pour les archiver tels quels, activez « Archiver les fichiers qui ne sont pas des courriels » dans Paramètres ▸ Général et importez de nouveau la source.</translation>
    </message>
    <message>
        <source>Some attachments were left out</source>
        <translation>Certaines pièces jointes ont été omises</translation>
    </message>
    <message>
        <source>Some files were set aside</source>
        <translation>Certains fichiers ont été mis de côté</translation>
    </message>
    <message>
        <source>Messages and attachments</source>
        <translation>Messages et pièces jointes</translation>
    </message>
    <message>
        <source>Database and search index</source>
        <translation>Base de données et index de recherche</translation>
    </message>
    <message>
        <source>Audit chain and seals</source>
        <translation>Chaîne d’audit et sceaux</translation>
    </message>
    <message>
        <source>Content keys</source>
        <translation>Clés de contenu</translation>
    </message>
    <message>
        <source>Everything else</source>
        <translation>Tout le reste</translation>
    </message>
    <message>
        <source>The manifest, dictionaries and anything else at the top level of the archive.</source>
        <translation>Le manifeste, les dictionnaires et tout le reste au premier niveau de l’archive.</translation>
    </message>
    <message>
        <source>The per-message content keys. Losing these loses the messages, whatever else survives.</source>
        <translation>Les clés de contenu de chaque message. Les perdre, c’est perdre les messages, quoi qu’il reste par ailleurs.</translation>
    </message>
    <message>
        <source>The audit journal and the signed seals — the evidence that nothing has been altered. Not rebuildable, and the thing an auditor asks for.</source>
        <translation>Le journal d’audit et les sceaux signés — la preuve que rien n’a été modifié. Non reconstructibles, et c’est ce que demande un auditeur.</translation>
    </message>
    <message>
        <source>The database and the full-text index that make search instant. Rebuildable from the pack files.</source>
        <translation>La base de données et l’index plein texte qui rendent la recherche instantanée. Reconstructibles à partir des fichiers paquets.</translation>
    </message>
    <message>
        <source>The messages and attachments themselves, compressed and content-addressed. This is the archive; everything else can be rebuilt from it.</source>
        <translation>Les messages et les pièces jointes eux-mêmes, compressés et adressés par leur contenu. C’est l’archive ; tout le reste peut être reconstruit à partir d’elle.</translation>
    </message>
    <message>
        <source>Nothing is stored yet.</source>
        <translation>Rien n’est encore enregistré.</translation>
    </message>
    <message>
        <source>Attachments</source>
        <translation>Pièces jointes</translation>
    </message>
    <message>
        <source>Deduplicated blobs</source>
        <translation>Blobs dédupliqués</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Économisé</translation>
    </message>
    <message>
        <source>Space saved</source>
        <translation>Espace économisé</translation>
    </message>
    <message>
        <source>Pack files</source>
        <translation>Fichiers pack</translation>
    </message>
    <message>
        <source>Erased</source>
        <translation>Effacés</translation>
    </message>
    <message>
        <source>One mailbox is listed under more than one name</source>
        <translation>Une boîte aux lettres figure sous plus d’un nom</translation>
    </message>
    <message>
        <source>%1 mailboxes are listed under more than one name</source>
        <translation>%1 boîtes aux lettres figurent sous plus d’un nom</translation>
    </message>
    <message>
        <source>Same server and user. Merging combines the listings; no message is added, removed or altered.</source>
        <translation>Même serveur et même utilisateur. La fusion réunit les entrées ; aucun message n’est ajouté, supprimé ou modifié.</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Fusionner</translation>
    </message>
    <message>
        <source>Sign-in expired</source>
        <translation>Connexion expirée</translation>
    </message>
    <message>
        <source>Sign In Again…</source>
        <translation>Se reconnecter…</translation>
    </message>
    <message>
        <source>synced %1</source>
        <translation>synchronisé %1</translation>
    </message>
    <message>
        <source>Edit Connection…</source>
        <translation>Modifier la connexion…</translation>
    </message>
    <message>
        <source>Copy Source Path</source>
        <translation>Copier le chemin source</translation>
    </message>
    <message>
        <source>Remove…</source>
        <translation>Supprimer…</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Stockage</translation>
    </message>
    <message>
        <source>Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Applies to mail collected from now on. What is already stored keeps the compression it was written with — a pack is sealed and its digest is in the audit chain, so recompressing it would mean rewriting evidence.</source>
        <translation>S’applique au courrier collecté à partir de maintenant. Ce qui est déjà enregistré garde la compression avec laquelle il a été écrit — un pack est scellé et son empreinte figure dans la chaîne d’audit ; le recompresser reviendrait à réécrire une preuve.</translation>
    </message>
    <message>
        <source>Internet resources for %1</source>
        <translation>Ressources Internet pour %1</translation>
    </message>
    <message>
        <source>Whether opening a message in this archive may fetch anything from other servers. Every archive starts on Standard, the app&apos;s own setting; what is set here instead is recorded in this archive&apos;s audit chain.</source>
        <translation>Indique si l’ouverture d’un message de cette archive peut récupérer quoi que ce soit sur d’autres serveurs. Chaque archive commence sur Standard, le réglage de l’app ; ce qui est défini ici à la place est consigné dans la chaîne d’audit de cette archive.</translation>
    </message>
    <message>
        <source>On disk</source>
        <translation>Sur le disque</translation>
    </message>
    <message>
        <source>What the file manager shows for this folder. &quot;Stored&quot; above counts the messages and attachments alone.</source>
        <translation>Ce que le gestionnaire de fichiers affiche pour ce dossier. &quot;Enregistré&quot; ci-dessus ne compte que les messages et les pièces jointes.</translation>
    </message>
    <message>
        <source>rebuildable</source>
        <translation>reconstructible</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Attachments by type</source>
        <translation>Pièces jointes par type</translation>
    </message>
    <message>
        <source>one file</source>
        <translation>un fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>Stop collecting this account?</source>
        <translation>Arrêter de collecter ce compte ?</translation>
    </message>
    <message>
        <source>Stop Collecting</source>
        <translation>Arrêter la collecte</translation>
    </message>
    <message>
        <source>%1 messages were collected under “%2” and all of them stay, with their mailboxes and their history — deleting archived mail is disposal, which is a different act with its own approval. What goes is the connection: the saved settings, the password in the keyring and any provider sign-in. Nothing will be collected from it again until it is set up afresh.</source>
        <translation>%1 messages ont été collectés sous « %2 » et tous restent, avec leurs boîtes aux lettres et leur historique — supprimer du courrier archivé est une destruction, un autre acte avec sa propre approbation. Ce qui disparaît, c’est la connexion : les réglages enregistrés, le mot de passe du trousseau et toute connexion au fournisseur. Rien n’en sera plus collecté tant qu’il n’aura pas été reconfiguré.</translation>
    </message>
    <message>
        <source>Remove this account?</source>
        <translation>Supprimer ce compte ?</translation>
    </message>
    <message>
        <source>Nothing was ever collected under “%1”, so the entry goes and nothing else changes. The saved password and any provider sign-in are removed from this computer.</source>
        <translation>Rien n’a jamais été collecté sous « %1 » : l’entrée disparaît et rien d’autre ne change. Le mot de passe enregistré et toute connexion au fournisseur sont supprimés de cet ordinateur.</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Search Everywhere for This Address</source>
        <translation>Rechercher cette adresse partout</translation>
    </message>
    <message>
        <source>Place a Legal Hold on This Correspondence…</source>
        <translation>Placer cette correspondance sous conservation légale…</translation>
    </message>
    <message>
        <source>%1 files · %2 saved</source>
        <translation>%1 fichiers · %2 économisés</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Actualiser</translation>
    </message>
    <message>
        <source>No file appears twice</source>
        <translation>Aucun fichier n’apparaît deux fois</translation>
    </message>
    <message>
        <source>Every attachment in this archive is unique so far.</source>
        <translation>Chaque pièce jointe de cette archive est unique jusqu’ici.</translation>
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
        <translation>économise %1</translation>
    </message>
    <message>
        <source>%1 appears in</source>
        <translation>%1 apparaît dans</translation>
    </message>
    <message>
        <source>Show Messages Carrying This File</source>
        <translation>Afficher les messages contenant ce fichier</translation>
    </message>
    <message>
        <source>Search for This File Name</source>
        <translation>Rechercher ce nom de fichier</translation>
    </message>
    <message>
        <source>File names</source>
        <translation>Noms de fichiers</translation>
    </message>
    <message>
        <source>Date and subject</source>
        <translation>Date et objet</translation>
    </message>
    <message>
        <source>Date, time and subject</source>
        <translation>Date, heure et objet</translation>
    </message>
    <message>
        <source>Number and hash</source>
        <translation>Numéro et empreinte</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Personnalisé…</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Modèle</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Exemple</translation>
    </message>
    <message>
        <source>Every message would be named the same. They will not overwrite each other — the second becomes “(2)” — but nothing in the name says which is which.</source>
        <translation>Tous les messages porteraient le même nom. Ils ne s’écraseront pas — le deuxième devient « (2) » — mais rien dans le nom ne dit lequel est lequel.</translation>
    </message>
    <message>
        <source>Placeholders: %1</source>
        <translation>Variables : %1</translation>
    </message>
    <message>
        <source>Placeholders</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Year, four digits</source>
        <translation>Année, quatre chiffres</translation>
    </message>
    <message>
        <source>Month, 01–12</source>
        <translation>Mois, 01–12</translation>
    </message>
    <message>
        <source>Day, 01–31</source>
        <translation>Jour, 01–31</translation>
    </message>
    <message>
        <source>Hour, 00–23</source>
        <translation>Heure, 00–23</translation>
    </message>
    <message>
        <source>Minute, 00–59</source>
        <translation>Minute, 00–59</translation>
    </message>
    <message>
        <source>Second, 00–59</source>
        <translation>Seconde, 00–59</translation>
    </message>
    <message>
        <source>Subject, as received</source>
        <translation>Objet, tel que reçu</translation>
    </message>
    <message>
        <source>Sender&apos;s address</source>
        <translation>Adresse de l’expéditeur</translation>
    </message>
    <message>
        <source>First recipient&apos;s address</source>
        <translation>Adresse du premier destinataire</translation>
    </message>
    <message>
        <source>Mailbox the message was filed in</source>
        <translation>Boîte où le message était classé</translation>
    </message>
    <message>
        <source>First 16 characters of the message&apos;s hash</source>
        <translation>Les 16 premiers caractères de l’empreinte du message</translation>
    </message>
    <message>
        <source>Position in this export, from 1</source>
        <translation>Position dans cet export, à partir de 1</translation>
    </message>
    <message>
        <source>Two messages that would take the same name are numbered rather than replaced, so nothing exported is lost to a name it shares.</source>
        <translation>Deux messages qui prendraient le même nom sont numérotés plutôt que remplacés : rien d’exporté ne se perd à cause d’un nom partagé.</translation>
    </message>
    <message>
        <source>Show All Mail with This Contact</source>
        <translation>Afficher tout le courrier avec ce contact</translation>
    </message>
    <message>
        <source>Only Messages They Sent</source>
        <translation>Seulement les messages envoyés par ce contact</translation>
    </message>
    <message>
        <source>Convert to Another Format</source>
        <translation>Convertir dans un autre format</translation>
    </message>
    <message>
        <source>Writes a second archive holding the same mail, compressed the way you choose. The original is read and not changed — its compression cannot be, because its packs are sealed and their digests are in the audit chain.</source>
        <translation>Écrit une seconde archive contenant le même courrier, compressé comme vous le choisissez. L’original est lu et non modifié — sa compression ne peut pas l’être, car ses packs sont scellés et leurs empreintes figurent dans la chaîne d’audit.</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>New archive</source>
        <translation>Nouvelle archive</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Choisir…</translation>
    </message>
    <message>
        <source>Store records as</source>
        <translation>Enregistrer les enregistrements en</translation>
    </message>
    <message>
        <source>What comes across</source>
        <translation>Ce qui est repris</translation>
    </message>
    <message>
        <source>Every message, byte for byte — the digests are unchanged, so the two archives can be compared record by record</source>
        <translation>Chaque message, octet pour octet — les empreintes sont inchangées, les deux archives peuvent donc être comparées enregistrement par enregistrement</translation>
    </message>
    <message>
        <source>Accounts, mailboxes and which mailboxes each message was in</source>
        <translation>Comptes, boîtes aux lettres et les boîtes où se trouvait chaque message</translation>
    </message>
    <message>
        <source>Tags, notes and legal holds</source>
        <translation>Étiquettes, notes et conservations légales</translation>
    </message>
    <message>
        <source>The original&apos;s journal and seals, kept whole inside the new archive as evidence of where its contents came from</source>
        <translation>Le journal et les sceaux de l’original, conservés entiers dans la nouvelle archive comme preuve de la provenance de son contenu</translation>
    </message>
    <message>
        <source>The original&apos;s audit chain is not continued in the copy. A chain is a sequence of entries hashed onto each other; carrying it over would be claiming that things which happened in one archive happened in the other. The new archive starts its own, and its first entries say what it was made from and at which chain head.</source>
        <translation>La chaîne d’audit de l’original n’est pas poursuivie dans la copie. Une chaîne est une suite d’entrées hachées les unes sur les autres ; la reprendre reviendrait à prétendre que ce qui s’est passé dans une archive s’est passé dans l’autre. La nouvelle archive commence la sienne, et ses premières entrées disent à partir de quoi elle a été faite et à quelle tête de chaîne.</translation>
    </message>
    <message>
        <source>Where should the converted archive go?</source>
        <translation>Où placer l’archive convertie ?</translation>
    </message>
    <message>
        <source>No location chosen</source>
        <translation>Aucun emplacement choisi</translation>
    </message>
    <message>
        <source>Messages are written out byte-for-byte as received, with an index an examiner can read without this app.</source>
        <translation>Les messages sont écrits octet pour octet tels que reçus, avec un index qu’un examinateur peut lire sans cette app.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Include them</source>
        <translation>Les inclure</translation>
    </message>
    <message>
        <source>Leave them out</source>
        <translation>Les omettre</translation>
    </message>
    <message>
        <source>Include them, and fetch what the message links to</source>
        <translation>Les inclure, et récupérer ce vers quoi le message renvoie</translation>
    </message>
    <message>
        <source>Drawing each message will reach the servers it links to. A tracking pixel in ten-year-old mail then reports that the message was rendered, when, and from which address — and a picture that is no longer there simply will not appear. The export is recorded in the journal as having done this.</source>
        <translation>Dessiner chaque message contactera les serveurs vers lesquels il renvoie. Un pixel espion dans un courriel vieux de dix ans signale alors que le message a été affiché, quand, et depuis quelle adresse — et une image qui n’existe plus n’apparaîtra tout simplement pas. Le journal d’audit consigne que l’export l’a fait.</translation>
    </message>
    <message>
        <source>Pictures in the message</source>
        <translation>Images du message</translation>
    </message>
    <message>
        <source>A signature block, a scanned receipt, the chart a paragraph refers to — kept, they are part of what the message said. Left out, the files are a fraction of the size, which is what a binder of four thousand messages usually wants. Either way nothing is fetched: only the pictures the message itself carried are drawn.</source>
        <translation>Un bloc de signature, un reçu numérisé, le graphique auquel renvoie un paragraphe — conservés, ils font partie de ce que disait le message. Omis, les fichiers ne font qu’une fraction de la taille, ce que veut d’ordinaire un classeur de quatre mille messages. Dans les deux cas rien n’est récupéré : seules les images que le message contenait lui-même sont dessinées.</translation>
    </message>
    <message>
        <source>Embed attachments in the PDFs</source>
        <translation>Incorporer les pièces jointes aux PDF</translation>
    </message>
    <message>
        <source>The attachments become part of the PDF: clicking an attachment&apos;s name in the message header opens it, and PDF viewers with an attachments list show them there too. Each PDF grows by the size of its attachments.</source>
        <translation>Les pièces jointes font partie du PDF : cliquer sur le nom d’une pièce jointe dans l’en-tête du message l’ouvre, et les lecteurs PDF dotés d’une liste de pièces jointes les y affichent aussi. Chaque PDF grossit de la taille de ses pièces jointes.</translation>
    </message>
    <message>
        <source>Portable HTML</source>
        <translation>HTML portable</translation>
    </message>
    <message>
        <source>Title shown in the viewer</source>
        <translation>Titre affiché dans la visionneuse</translation>
    </message>
    <message>
        <source>Include attachment files</source>
        <translation>Inclure les fichiers joints</translation>
    </message>
    <message>
        <source>Inline up to %1 MB of message text</source>
        <translation>Intégrer jusqu’à %1 Mo de texte des messages</translation>
    </message>
    <message>
        <source>Also written: reimport-manifest.json, for putting the messages back on an IMAP server with their mailboxes, flags and delivery times.</source>
        <translation>Également écrit : reimport-manifest.json, pour remettre les messages sur un serveur IMAP avec leurs boîtes aux lettres, drapeaux et heures de distribution.</translation>
    </message>
    <message>
        <source>Best for exports up to a few thousand messages: the page carries its text and its search index inside it.</source>
        <translation>Idéal pour les exports de quelques milliers de messages au plus : la page contient son texte et son index de recherche.</translation>
    </message>
    <message>
        <source>Also write a .zip for sending</source>
        <translation>Écrire aussi un .zip à envoyer</translation>
    </message>
    <message>
        <source>The folder is what you open; the .zip is what you send. A .sha256 is written beside it, so whoever receives it can check that what arrived is what left.</source>
        <translation>Le dossier est ce que vous ouvrez ; le .zip est ce que vous envoyez. Un .sha256 est écrit à côté, pour que le destinataire puisse vérifier que ce qui est arrivé est ce qui est parti.</translation>
    </message>
    <message>
        <source>Evidence</source>
        <translation>Preuves</translation>
    </message>
    <message>
        <source>Include the compliance report, audit journal and seals</source>
        <translation>Inclure le rapport de conformité, le journal d’audit et les sceaux</translation>
    </message>
    <message>
        <source>The export folder gets README.txt explaining how to verify the hash chain and the Ed25519 seals with standard tools.</source>
        <translation>Le dossier d’export reçoit un README.txt expliquant comment vérifier la chaîne de hachage et les sceaux Ed25519 avec des outils standard.</translation>
    </message>
    <message numerus="yes">
        <source>The %1 selected</source>
        <translation>
            <numerusform>Le %1 sélectionné</numerusform>
            <numerusform>Les %1 sélectionnés</numerusform>
        </translation>
    </message>
    <message>
        <source>What this view shows (%1)</source>
        <translation>Ce que montre cette vue (%1)</translation>
    </message>
    <message>
        <source>The whole archive (%1)</source>
        <translation>Toute l’archive (%1)</translation>
    </message>
    <message>
        <source>Export Here</source>
        <translation>Exporter ici</translation>
    </message>
    <message>
        <source>No destination chosen</source>
        <translation>Aucune destination choisie</translation>
    </message>
    <message>
        <source>mbox file</source>
        <translation>Fichier mbox</translation>
    </message>
    <message>
        <source>Apple Mail store</source>
        <translation>Stockage Apple Mail</translation>
    </message>
    <message>
        <source>Apple Mail .mbox package</source>
        <translation>Paquet .mbox d’Apple Mail</translation>
    </message>
    <message>
        <source>Folder of messages</source>
        <translation>Dossier de messages</translation>
    </message>
    <message>
        <source>Single message</source>
        <translation>Message isolé</translation>
    </message>
    <message>
        <source>MH folder</source>
        <translation>Dossier MH</translation>
    </message>
    <message>
        <source>Thunderbird profile</source>
        <translation>Profil Thunderbird</translation>
    </message>
    <message>
        <source>Folder of mbox files</source>
        <translation>Dossier de fichiers mbox</translation>
    </message>
    <message>
        <source>Vellumbox portable export</source>
        <translation>Export portable Vellumbox</translation>
    </message>
    <message>
        <source>Outlook for Mac archive</source>
        <translation>Archive Outlook pour Mac</translation>
    </message>
    <message>
        <source>Outlook data file (PST or OST)</source>
        <translation>Fichier de données Outlook (PST ou OST)</translation>
    </message>
    <message>
        <source>Outlook message</source>
        <translation>Message Outlook</translation>
    </message>
    <message>
        <source>Folder of Outlook messages</source>
        <translation>Dossier de messages Outlook</translation>
    </message>
    <message>
        <source>Unrecognised</source>
        <translation>Non reconnu</translation>
    </message>
    <message>
        <source>%1 cannot be read: its permissions do not allow it. They can be checked in the file manager under Properties ▸ Permissions.</source>
        <translation>%1 ne peut pas être lu : ses permissions ne le permettent pas. Elles se vérifient dans le gestionnaire de fichiers sous Propriétés ▸ Permissions.</translation>
    </message>
    <message>
        <source>Vellumbox may not read %1. Choose the folder yourself in the Open panel, or allow access to it and check again.</source>
        <translation>Vellumbox n’a pas le droit de lire %1. Choisissez le dossier vous-même dans le panneau Ouvrir, ou autorisez-en l’accès et vérifiez à nouveau.</translation>
    </message>
    <message>
        <source>Import Local Mail</source>
        <translation>Importer du courrier local</translation>
    </message>
    <message>
        <source>mbox, Maildir, Apple Mail, Thunderbird profiles, MH folders, Outlook archives (.olm, .pst, .ost) and loose .eml files are all recognised automatically.</source>
        <translation>mbox, Maildir, Apple Mail, profils Thunderbird, dossiers MH, archives Outlook (.olm, .pst, .ost) et fichiers .eml isolés sont tous reconnus automatiquement.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>Détecté</translation>
    </message>
    <message>
        <source>Nothing recognisable here. Point at an mbox file, a Maildir, or a folder of messages.</source>
        <translation>Rien de reconnaissable ici. Désignez un fichier mbox, un Maildir ou un dossier de messages.</translation>
    </message>
    <message>
        <source>Use the Apple Mail store in ~/Library/Mail</source>
        <translation>Utiliser le stockage Apple Mail de ~/Library/Mail</translation>
    </message>
    <message>
        <source>Choose the folder myself</source>
        <translation>Choisir le dossier moi-même</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Vérifier à nouveau</translation>
    </message>
    <message>
        <source>Outlook stores keep fields, not messages. What is imported is rebuilt from them — faithfully, with the original headers wherever Outlook kept them — and is marked as a rendering in the archive and in every compliance report. Where the mailbox itself is still reachable, collecting from the server gives the originals.</source>
        <translation>Les stockages Outlook conservent des champs, pas des messages. Ce qui est importé est reconstruit à partir d’eux — fidèlement, avec les en-têtes d’origine là où Outlook les a gardés — et marqué comme un rendu dans l’archive et dans chaque rapport de conformité. Là où la boîte aux lettres elle-même est encore accessible, la collecte depuis le serveur donne les originaux.</translation>
    </message>
    <message>
        <source>Classification</source>
        <translation>Classement</translation>
    </message>
    <message>
        <source>Account label</source>
        <translation>Libellé du compte</translation>
    </message>
    <message>
        <source>Retention class</source>
        <translation>Classe de conservation</translation>
    </message>
    <message>
        <source>No Apple Mail store found in ~/Library/Mail on this computer.</source>
        <translation>Aucun stockage Apple Mail trouvé dans ~/Library/Mail sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Sélectionner</translation>
    </message>
    <message>
        <source>Nothing chosen</source>
        <translation>Rien de choisi</translation>
    </message>
    <message>
        <source>counting…</source>
        <translation>comptage…</translation>
    </message>
    <message>
        <source>looking…</source>
        <translation>recherche…</translation>
    </message>
    <message>
        <source>New Archive</source>
        <translation>Nouvelle archive</translation>
    </message>
    <message>
        <source>An archive stores mail in compressed, tamper-evident pack files with a signed audit chain.</source>
        <translation>Une archive enregistre le courrier dans des fichiers pack compressés et inviolables, avec une chaîne d’audit signée.</translation>
    </message>
    <message>
        <source>Regimes this archive must satisfy</source>
        <translation>Régimes que cette archive doit respecter</translation>
    </message>
    <message>
        <source>Effect</source>
        <translation>Effet</translation>
    </message>
    <message>
        <source>Where should the archive live?</source>
        <translation>Où placer l’archive ?</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Paramètres…</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Synchronisation</translation>
    </message>
    <message>
        <source>New Archives</source>
        <translation>Nouvelles archives</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>The rest of the interface changes on the next launch.</source>
        <translation>Le reste de l’interface change au prochain lancement.</translation>
    </message>
    <message>
        <source>Relaunch Now</source>
        <translation>Relancer maintenant</translation>
    </message>
    <message>
        <source>A job is still running</source>
        <translation>Une tâche est encore en cours</translation>
    </message>
    <message>
        <source>Relaunching stops it now. What it has finished stays in the archive, and a stopped import is recorded as cancelled; you can start it again afterwards.</source>
        <translation>Relancer l’arrête maintenant. Ce qu’elle a déjà terminé reste dans l’archive, et une importation arrêtée est consignée comme annulée ; vous pourrez la relancer ensuite.</translation>
    </message>
    <message>
        <source>On launch</source>
        <translation>Au lancement</translation>
    </message>
    <message>
        <source>Open the most recent archive at launch</source>
        <translation>Ouvrir la dernière archive utilisée au lancement</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Importation</translation>
    </message>
    <message>
        <source>Archive files that are not mail</source>
        <translation>Archiver les fichiers qui ne sont pas des courriels</translation>
    </message>
    <message>
        <source>A folder handed over for archiving often has more in it than mail: a PDF, a photo, a note. Left off, those are counted and named in the import report instead of being archived as messages with no sender and no date. Turned on, they are archived exactly as they are, which is what you want when nothing may be left behind.</source>
        <translation>Un dossier remis pour archivage contient souvent autre chose que des courriels&#xa0;: un PDF, une photo, une note. Option désactivée, ces fichiers sont comptés et nommés dans le rapport d’importation au lieu d’être archivés comme des messages sans expéditeur ni date. Option activée, ils sont archivés tels quels, ce qui convient lorsque rien ne doit être laissé de côté.</translation>
    </message>
    <message>
        <source>Where new archives go</source>
        <translation>Emplacement des nouvelles archives</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Ask each time</source>
        <translation>Demander à chaque fois</translation>
    </message>
    <message>
        <source>Use This Folder</source>
        <translation>Utiliser ce dossier</translation>
    </message>
    <message>
        <source>An archive grows to the size of the mail it holds. Put it somewhere with room, and somewhere that is backed up — the archive is the record, and this app does not keep a second copy.</source>
        <translation>Une archive atteint la taille des courriels qu’elle contient. Placez-la à un endroit disposant de suffisamment d’espace et couvert par les sauvegardes – l’archive fait foi, et cette application n’en conserve pas de seconde copie.</translation>
    </message>
    <message>
        <source>People in lists</source>
        <translation>Personnes dans les listes</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>A display name is chosen by the sender, so it is neither unique nor reliable — two firms can both appear as “Buchhaltung”, and a name can be anyone&apos;s. Showing the address as well is what lets someone tell them apart.</source>
        <translation>Le nom affiché est choisi par l’expéditeur&#x202f;; il n’est donc ni unique ni fiable – deux entreprises peuvent toutes deux apparaître sous le nom «&#x202f;Buchhaltung&#x202f;», et un nom peut appartenir à n’importe qui. C’est l’affichage de l’adresse en plus qui permet de les distinguer.</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>Search as you type</source>
        <translation>Rechercher pendant la saisie</translation>
    </message>
    <message>
        <source>On a very large archive this runs a query on every keystroke. Turn it off and searches run when you press Return.</source>
        <translation>Sur une très grande archive, une requête est exécutée à chaque frappe. Si l’option est désactivée, la recherche se lance lorsque vous appuyez sur Entrée.</translation>
    </message>
    <message>
        <source>Messages per page</source>
        <translation>Messages par page</translation>
    </message>
    <message>
        <source>Text size</source>
        <translation>Taille du texte</translation>
    </message>
    <message>
        <source>Sample at this size</source>
        <translation>Aperçu à cette taille</translation>
    </message>
    <message>
        <source>%1 pt</source>
        <translation>%1 pt</translation>
    </message>
    <message>
        <source>Show file details beside attachment previews</source>
        <translation>Afficher les détails du fichier à côté des aperçus des pièces jointes</translation>
    </message>
    <message>
        <source>The standard for every archive: a new archive starts with it and follows it until its own settings say otherwise. An archive kept under GDPR or SEC 17a-4 does not follow it — there, reaching the internet has to be authorised by name in the archive itself.</source>
        <translation>Le réglage par défaut de toutes les archives&#xa0;: une nouvelle archive part de ce réglage et le suit jusqu’à ce que ses propres paramètres en disposent autrement. Une archive tenue selon le RGPD ou la règle SEC 17a-4 ne le suit pas – l’accès à Internet doit alors être autorisé nominativement dans l’archive elle-même.</translation>
    </message>
    <message>
        <source>Load remote images, styles and fonts in messages</source>
        <translation>Charger les images, styles et polices distants dans les messages</translation>
    </message>
    <message>
        <source>Nearly all marketing mail carries a tracking pixel, so with this on, reading an archived message becomes visible to its sender — years after it arrived. Scripts, frames and forms stay blocked either way.</source>
        <translation>Presque tous les courriels marketing contiennent un pixel de suivi&#xa0;: avec cette option activée, la lecture d’un message archivé devient visible pour son expéditeur – des années après sa réception. Les scripts, cadres et formulaires restent bloqués dans tous les cas.</translation>
    </message>
    <message>
        <source>Open links in messages</source>
        <translation>Ouvrir les liens dans les messages</translation>
    </message>
    <message>
        <source>Links open in your browser, never inside the reading pane. A link in archived mail is as likely to be a phishing attempt as anything else.</source>
        <translation>Les liens s’ouvrent dans votre navigateur, jamais dans le volet de lecture. Un lien dans un courriel archivé a autant de chances qu’autre chose d’être une tentative d’hameçonnage.</translation>
    </message>
    <message>
        <source>Sender pictures</source>
        <translation>Images des expéditeurs</translation>
    </message>
    <message>
        <source>Gravatar — the picture a sender registered for their address</source>
        <translation>Gravatar – l’image qu’un expéditeur a enregistrée pour son adresse</translation>
    </message>
    <message>
        <source>BIMI — the logo a sender&apos;s domain publishes</source>
        <translation>BIMI – le logo publié par le domaine d’un expéditeur</translation>
    </message>
    <message>
        <source>Both ask a third party about a correspondent: Gravatar receives a hash of the address, and BIMI fetches the logo from the sender&apos;s own server, which tells that sender the message was opened.</source>
        <translation>Les deux interrogent un tiers au sujet d’un correspondant&#xa0;: Gravatar reçoit un hachage de l’adresse, et BIMI récupère le logo sur le propre serveur de l’expéditeur, ce qui indique à celui-ci que le message a été ouvert.</translation>
    </message>
    <message>
        <source>What a new account starts with</source>
        <translation>Réglages initiaux d’un nouveau compte</translation>
    </message>
    <message>
        <source>Skip these mailboxes</source>
        <translation>Ignorer ces boîtes aux lettres</translation>
    </message>
    <message>
        <source>Include Junk and Spam by default</source>
        <translation>Inclure Junk et Spam par défaut</translation>
    </message>
    <message>
        <source>A genuine message that landed in Junk is exactly the one an incomplete archive would be judged on. Left off by default because most Junk is not correspondence — but it is one tick, and the mailbox picker always shows the folder.</source>
        <translation>Un vrai message arrivé dans Junk est précisément celui sur lequel une archive incomplète serait jugée. Désactivé par défaut, car la plupart du contenu de Junk n’est pas de la correspondance – mais il suffit d’une case à cocher, et le sélecteur de boîtes aux lettres affiche toujours le dossier.</translation>
    </message>
    <message>
        <source>Fetching</source>
        <translation>Récupération</translation>
    </message>
    <message>
        <source>Messages per batch</source>
        <translation>Messages par lot</translation>
    </message>
    <message>
        <source>Larger batches are faster on a good connection and lose more work when one drops.</source>
        <translation>Des lots plus grands sont plus rapides avec une bonne connexion, mais font perdre davantage de travail en cas de coupure.</translation>
    </message>
    <message>
        <source>Mailbox moves</source>
        <translation>Déplacements entre boîtes aux lettres</translation>
    </message>
    <message>
        <source>Notice when messages leave a mailbox</source>
        <translation>Détecter les messages qui quittent une boîte aux lettres</translation>
    </message>
    <message>
        <source>Mail gets filed and moved. With this on, each sync asks the server which messages a mailbox holds now, so the mailbox listing matches it. Nothing is removed from the archive — a message that moved keeps its history, and the reading pane shows where it used to be.</source>
        <translation>Les courriels sont classés et déplacés. Avec cette option activée, chaque synchronisation demande au serveur quels messages une boîte aux lettres contient actuellement, afin que la liste de la boîte y corresponde. Rien n’est supprimé de l’archive – un message déplacé conserve son historique, et le volet de lecture indique où il se trouvait auparavant.</translation>
    </message>
    <message>
        <source>Regimes ticked when creating an archive</source>
        <translation>Cadres réglementaires cochés à la création d’une archive</translation>
    </message>
    <message>
        <source>Minimum retention</source>
        <translation>Conservation minimale</translation>
    </message>
    <message>
        <source>%1 years</source>
        <translation>%1 ans</translation>
    </message>
    <message>
        <source>Keep for at least</source>
        <translation>Conserver au moins</translation>
    </message>
    <message>
        <source>Disposal</source>
        <translation>Élimination</translation>
    </message>
    <message>
        <source>Nothing is ever deleted automatically</source>
        <translation>Rien n’est jamais supprimé automatiquement</translation>
    </message>
    <message>
        <source>There is no setting here for automatic disposal because there is no such mode. An elapsed retention period is permission to dispose, never an instruction: disposal takes a named approval, a reason and a typed confirmation, on a list someone has looked at. This is set per archive, in the archive.</source>
        <translation>Il n’existe ici aucun réglage d’élimination automatique, car ce mode n’existe pas. Une durée de conservation échue autorise l’élimination, sans jamais l’imposer&#xa0;: l’élimination exige une approbation nominative, un motif et une confirmation saisie au clavier, sur une liste que quelqu’un a examinée. Cela se règle archive par archive, dans l’archive elle-même.</translation>
    </message>
    <message>
        <source>Mail archiving that satisfies Swiss GeBüV/OR 957–958f, German GoBD, EU GDPR and SEC 17a-4 at the same time.</source>
        <translation>Un archivage des courriels conforme à la fois à la GeBüV/OR 957–958f (Suisse), aux GoBD (Allemagne), au RGPD (UE) et à la règle SEC 17a-4.</translation>
    </message>
    <message>
        <source>Mail archiving that satisfies Swiss GeBüV/OR, German GoBD, EU GDPR and SEC 17a-4 at the same time.</source>
        <translation>Un archivage des courriels conforme à la fois à la GeBüV/OR (Suisse), aux GoBD (Allemagne), au RGPD (UE) et à la règle SEC 17a-4.</translation>
    </message>
    <message>
        <source>Command-line tool</source>
        <translation>Outil en ligne de commande</translation>
    </message>
    <message>
        <source>The same archive, scriptable: sync, export, verify, query. Scheduled collection runs this.</source>
        <translation>La même archive, pilotable par script&#xa0;: synchroniser, exporter, vérifier, interroger. La collecte planifiée passe par cet outil.</translation>
    </message>
    <message>
        <source>Control report written — sign the printed copy</source>
        <translation>Rapport de contrôle écrit — signez l’exemplaire imprimé</translation>
    </message>
    <message>
        <source>%@ of %@ — %@ failed</source>
        <translation>%1$@ sur %2$@ — %3$@ en échec</translation>
    </message>
    <message>
        <source>%@ of %@</source>
        <translation>%1$@ sur %2$@</translation>
    </message>
    <message numerus="yes">
        <source>Search index rebuilt over %@ messages</source>
        <translation>
            <numerusform>Index de recherche reconstruit sur %@ message</numerusform>
            <numerusform>Index de recherche reconstruit sur %@ messages</numerusform>
        </translation>
    </message>
    <message>
        <source>Sealed chain at entry %@ (seal #%@)</source>
        <translation>Chaîne scellée à l’entrée %1$@ (sceau n° %2$@)</translation>
    </message>
    <message>
        <source> and </source>
        <translation> et </translation>
    </message>
    <message>
        <source>Copied %@</source>
        <translation>%@ copié</translation>
    </message>
    <message>
        <source>Showing (no subject)</source>
        <translation>Affiché : (sans objet)</translation>
    </message>
    <message>
        <source>Showing %@</source>
        <translation>Affiché : %@</translation>
    </message>
    <message>
        <source>Created %@ — %@ year retention, never deletes anything</source>
        <translation>%1$@ créée — conservation de %2$@ ans, ne supprime jamais rien</translation>
    </message>
    <message>
        <source>Created %@ — %@ year retention, manual disposal</source>
        <translation>%1$@ créée — conservation de %2$@ ans, destruction manuelle</translation>
    </message>
    <message>
        <source>Opened %@</source>
        <translation>%@ ouverte</translation>
    </message>
    <message>
        <source>Opened %@ read-only — it is open for writing elsewhere</source>
        <translation>%@ ouverte en lecture seule — elle est ouverte en écriture ailleurs</translation>
    </message>
    <message>
        <source>Message %@ erased — content key destroyed, pack bytes and audit chain untouched</source>
        <translation>Message %@ effacé — clé de contenu détruite, octets du paquet et chaîne d’audit intacts</translation>
    </message>
    <message>
        <source>Saved %@</source>
        <translation>%@ enregistré</translation>
    </message>
    <message>
        <source>The message could not be saved</source>
        <translation>Le message n&apos;a pas pu être enregistré</translation>
    </message>
    <message>
        <source>The attachment could not be saved</source>
        <translation>La pièce jointe n&apos;a pas pu être enregistrée</translation>
    </message>
    <message>
        <source>Automatic collection is on</source>
        <translation>La collecte automatique est activée</translation>
    </message>
    <message>
        <source>Automatic collection is off</source>
        <translation>La collecte automatique est désactivée</translation>
    </message>
    <message>
        <source>Saved smart folder “%@”</source>
        <translation>Dossier intelligent « %@ » enregistré</translation>
    </message>
    <message>
        <source>Vellumbox could not start again by itself. Quit it and open it again.</source>
        <translation>Vellumbox n’a pas pu redémarrer de lui-même. Quittez-le et ouvrez-le à nouveau.</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <translation>(sans nom)</translation>
    </message>
    <message>
        <source>(no text content)</source>
        <translation>(aucun contenu texte)</translation>
    </message>
    <message>
        <source>The private folder for the preview could not be made: %@.</source>
        <translation>Le dossier privé de l’aperçu n’a pas pu être créé : %@.</translation>
    </message>
    <message>
        <source>Open a file that can run as a program?</source>
        <translation>Ouvrir un fichier qui peut s’exécuter comme programme ?</translation>
    </message>
    <message>
        <source>“%1” may run as a program on this computer when it is opened. Open it only if you trust where it came from.</source>
        <translation>« %1 » peut s’exécuter comme programme sur cet ordinateur à l’ouverture. Ne l’ouvrez que si vous faites confiance à sa provenance.</translation>
    </message>
    <message>
        <source>Could not open the file</source>
        <translation>Impossible d’ouvrir le fichier</translation>
    </message>
    <message>
        <source>The private copy for the other program could not be written.</source>
        <translation>La copie privée destinée à l’autre programme n’a pas pu être écrite.</translation>
    </message>
    <message>
        <source>Attachment Preview</source>
        <translation>Aperçu de la pièce jointe</translation>
    </message>
    <message>
        <source>Drag out to save</source>
        <translation>Faire glisser pour enregistrer</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Enregistrer…</translation>
    </message>
    <message>
        <source>Open a temporary copy in the default application</source>
        <translation>Ouvrir une copie temporaire dans l’application par défaut</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Infos</translation>
    </message>
    <message>
        <source>Show the file&apos;s metadata beside the preview</source>
        <translation>Afficher les métadonnées du fichier à côté de l’aperçu</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>The preview copy lives in a temporary folder and is deleted when this window closes.</source>
        <translation>La copie d’aperçu se trouve dans un dossier temporaire et est supprimée à la fermeture de cette fenêtre.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1 could not be extracted</source>
        <translation>%1 n’ont pas pu être extraites</translation>
    </message>
    <message>
        <source>Preparing the preview…</source>
        <translation>Préparation de l’aperçu…</translation>
    </message>
    <message>
        <source>Nothing to preview</source>
        <translation>Rien à afficher</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Placement</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>The attachment could not be read.</source>
        <translation>La pièce jointe n’a pas pu être lue.</translation>
    </message>
    <message>
        <source>Time zone %1</source>
        <translation>Fuseau horaire %1</translation>
    </message>
    <message>
        <source>%1 accepted · %2 tentative · %3 declined · %4 no reply</source>
        <translation>%1 acceptée(s) · %2 provisoire(s) · %3 refusée(s) · %4 sans réponse</translation>
    </message>
    <message>
        <source>Revision %1</source>
        <translation>Révision %1</translation>
    </message>
    <message>
        <source>Sent %1</source>
        <translation>Envoyé %1</translation>
    </message>
    <message>
        <source>Shown as free</source>
        <translation>Affiché comme libre</translation>
    </message>
    <message>
        <source>This calendar file contains no events.</source>
        <translation>Ce fichier de calendrier ne contient aucun événement.</translation>
    </message>
    <message>
        <source>Written by %1</source>
        <translation>Créé avec %1</translation>
    </message>
    <message>
        <source>System files</source>
        <translation>Fichiers système</translation>
    </message>
    <message>
        <source>One file · %1 unpacked</source>
        <translation>Un fichier · %1 décompressé</translation>
    </message>
    <message>
        <source>%1 files · %2 unpacked</source>
        <translation>%1 fichiers · %2 décompressés</translation>
    </message>
    <message>
        <source>Nothing inside</source>
        <translation>Rien à l’intérieur</translation>
    </message>
    <message>
        <source>The archive is empty, or its listing could not be read.</source>
        <translation>L’archive est vide, ou son contenu n’a pas pu être lu.</translation>
    </message>
    <message>
        <source>cannot be opened here</source>
        <translation>ne peut pas être ouvert ici</translation>
    </message>
    <message>
        <source>This member is stored with a method the app cannot read, or it is encrypted.</source>
        <translation>Cet élément est stocké avec une méthode que l’application ne sait pas lire, ou il est chiffré.</translation>
    </message>
    <message>
        <source>The member could not be extracted.</source>
        <translation>L’élément n’a pas pu être extrait.</translation>
    </message>
    <message>
        <source>Cannot open this member</source>
        <translation>Impossible d’ouvrir cet élément</translation>
    </message>
    <message>
        <source>Nested too deeply</source>
        <translation>Imbrication trop profonde</translation>
    </message>
    <message>
        <source>Save this out to look inside it.</source>
        <translation>Enregistrez-le pour voir son contenu.</translation>
    </message>
    <message>
        <source>Select a file</source>
        <translation>Choisissez un fichier</translation>
    </message>
    <message>
        <source>Pick something on the left to look inside it.</source>
        <translation>Choisissez un élément à gauche pour voir son contenu.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>Copy Name</source>
        <translation>Copier le nom</translation>
    </message>
    <message>
        <source>Not a readable image</source>
        <translation>Image illisible</translation>
    </message>
    <message>
        <source>The bytes were extracted, but they do not decode as an image.</source>
        <translation>Les données ont été extraites, mais elles ne se décodent pas en image.</translation>
    </message>
    <message>
        <source>Click to fit the window</source>
        <translation>Cliquer pour ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>Click to view at actual size</source>
        <translation>Cliquer pour afficher en taille réelle</translation>
    </message>
    <message>
        <source>Showing the first 512 KB</source>
        <translation>Affichage des 512 premiers Ko</translation>
    </message>
    <message>
        <source>Could not save the file</source>
        <translation>Impossible d’enregistrer le fichier</translation>
    </message>
    <message>
        <source>The member could not be unpacked or written there.</source>
        <translation>L’élément n’a pas pu être extrait ni écrit à cet endroit.</translation>
    </message>
    <message>
        <source>This kind of file has no preview here. The program your desktop uses for it can open a private copy.</source>
        <translation>Ce type de fichier n’a pas d’aperçu ici. Le programme que votre bureau utilise pour lui peut en ouvrir une copie privée.</translation>
    </message>
    <message>
        <source>Open With Default Application</source>
        <translation>Ouvrir avec l’application par défaut</translation>
    </message>
    <message>
        <source>Attached message</source>
        <translation>Message joint</translation>
    </message>
    <message>
        <source>From</source>
        <translation>De</translation>
    </message>
    <message>
        <source>To</source>
        <comment>date range</comment>
        <translation>Au</translation>
    </message>
    <message>
        <source>To</source>
        <translation>À</translation>
    </message>
    <message>
        <source>From</source>
        <comment>date range</comment>
        <translation>Du</translation>
    </message>
    <message>
        <source>Cc</source>
        <translation>Cc</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Message-ID</source>
        <translation>Message-ID</translation>
    </message>
    <message>
        <source>semicolons</source>
        <translation>points-virgules</translation>
    </message>
    <message>
        <source>commas</source>
        <translation>virgules</translation>
    </message>
    <message>
        <source>tabs</source>
        <translation>tabulations</translation>
    </message>
    <message>
        <source>pipes</source>
        <translation>barres verticales</translation>
    </message>
    <message>
        <source>%1 rows · %2 columns</source>
        <translation>%1 lignes · %2 colonnes</translation>
    </message>
    <message>
        <source>separated by %1 · %2</source>
        <translation>séparé par des %1 · %2</translation>
    </message>
    <message>
        <source>Row numbers</source>
        <translation>Numéros de ligne</translation>
    </message>
    <message>
        <source>Showing the first %1 rows. Save the file to see the rest.</source>
        <translation>Affichage des %1 premières lignes. Enregistrez le fichier pour voir la suite.</translation>
    </message>
    <message>
        <source>New Class</source>
        <translation>Nouvelle classe</translation>
    </message>
    <message>
        <source>Edit Class</source>
        <translation>Modifier la classe</translation>
    </message>
    <message>
        <source>Counted from the end of the year the message falls in: the financial year under Swiss rules, the calendar year under German ones. Where both apply, the later end counts.</source>
        <translation>Compté à partir de la fin de l&apos;année du message : l&apos;exercice selon le droit suisse, l&apos;année civile selon le droit allemand. Si les deux s&apos;appliquent, la fin la plus tardive compte.</translation>
    </message>
    <message>
        <source>The clock starts on the message&apos;s own date.</source>
        <translation>Le délai commence à la date du message.</translation>
    </message>
    <message>
        <source>New Rule</source>
        <translation>Nouvelle règle</translation>
    </message>
    <message>
        <source>Edit Rule</source>
        <translation>Modifier la règle</translation>
    </message>
    <message numerus="yes">
        <source>%@ — %@ years</source>
        <translation>
            <numerusform>%1$@ — %2$@ an</numerusform>
            <numerusform>%1$@ — %2$@ ans</numerusform>
        </translation>
    </message>
    <message>
        <source>A control is a person looking, on a date, and putting their name to what they found. The archive is verified in full, the result is recorded in the audit chain, and a dated report is written for signature.</source>
        <translation>Un contrôle, c&apos;est une personne qui examine, à une date donnée, et qui signe ce qu&apos;elle a constaté. L&apos;archive est entièrement vérifiée, le résultat est consigné dans la chaîne d&apos;audit et un rapport daté est rédigé pour signature.</translation>
    </message>
    <message>
        <source>Run and Write Report</source>
        <translation>Vérifier et rédiger le rapport</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Document PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Performed by</source>
        <translation>Effectué par</translation>
    </message>
    <message>
        <source>Leiterin Finanzen, IT-Verantwortlicher, …</source>
        <translation>Directrice financière, responsable informatique, …</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Fonction</translation>
    </message>
    <message>
        <source>Jahreskontrolle 2026</source>
        <translation>Contrôle annuel 2026</translation>
    </message>
    <message>
        <source>Occasion</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>Every message is re-read and re-hashed, so this takes a while on a large archive. The report lists what passed, what failed, and what remains outstanding — the organisational duties no program can discharge for you.</source>
        <translation>Chaque message est relu et son empreinte recalculée : sur une grande archive, cela prend du temps. Le rapport indique ce qui a réussi, ce qui a échoué et ce qui reste en suspens — les obligations organisationnelles qu&apos;aucun programme ne peut remplir à votre place.</translation>
    </message>
    <message>
        <source>The report&apos;s own digest goes into the audit chain, so the copy you sign can afterwards be shown to be the one that was produced.</source>
        <translation>L&apos;empreinte du rapport lui-même entre dans la chaîne d&apos;audit : on pourra ensuite prouver que l&apos;exemplaire signé est bien celui qui a été produit.</translation>
    </message>
    <message>
        <source>Data Subject Request</source>
        <translation>Demande d&apos;une personne concernée</translation>
    </message>
    <message>
        <source>Find everything the archive holds about one person, then decide. Reviewing changes nothing.</source>
        <translation>Trouvez tout ce que l&apos;archive contient sur une personne, puis décidez. L&apos;examen ne modifie rien.</translation>
    </message>
    <message>
        <source>Email address or name</source>
        <translation>Adresse e-mail ou nom</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Examiner</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Rien trouvé</translation>
    </message>
    <message>
        <source>Reviewing…</source>
        <translation>Examen en cours…</translation>
    </message>
    <message>
        <source>No message in this archive involves that address.</source>
        <translation>Aucun message de cette archive ne concerne cette adresse.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of these are still inside their statutory retention period. Erasing them overrides a legal obligation to keep them — a decision that belongs to whoever signs it off, not to this dialog.</source>
        <translation>
            <numerusform>L&apos;un d&apos;entre eux est encore dans son délai légal de conservation. L&apos;effacer passe outre une obligation légale de conservation — une décision qui revient à la personne qui la signe, pas à ce dialogue.</numerusform>
            <numerusform>%1 d&apos;entre eux sont encore dans leur délai légal de conservation. Les effacer passe outre une obligation légale de conservation — une décision qui revient à la personne qui la signe, pas à ce dialogue.</numerusform>
        </translation>
    </message>
    <message>
        <source>This archive stores messages unencrypted, so there is no key to destroy and erasure will be refused. Enable GDPR erasure in the retention policy first: messages stored from then on can be erased, those stored before stay as they are.</source>
        <translation>Cette archive stocke les messages sans chiffrement : il n&apos;y a aucune clé à détruire et l&apos;effacement sera refusé. Activez d&apos;abord l&apos;effacement RGPD dans la politique de conservation : les messages conservés ensuite pourront être effacés, ceux conservés avant restent tels quels.</translation>
    </message>
    <message>
        <source>To be erased</source>
        <translation>À effacer</translation>
    </message>
    <message>
        <source>keep until %1</source>
        <translation>conserver jusqu&apos;au %1</translation>
    </message>
    <message>
        <source>Refused — under a legal hold</source>
        <translation>Refusé — sous conservation légale</translation>
    </message>
    <message>
        <source>Approved by</source>
        <translation>Approuvé par</translation>
    </message>
    <message>
        <source>Type %1</source>
        <translation>Tapez %1</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>The approver, the reason and every message erased are written to the audit chain. Content keys are destroyed; the pack files and the chain itself are untouched.</source>
        <translation>L&apos;approbateur, le motif et chaque message effacé sont inscrits dans la chaîne d&apos;audit. Les clés de contenu sont détruites ; les fichiers pack et la chaîne elle-même restent intacts.</translation>
    </message>
    <message>
        <source>Completeness</source>
        <translation>Exhaustivité</translation>
    </message>
    <message>
        <source>An archive is judged on what is missing from it, not on what is in it. This separates what can be proved absent from what merely looks quiet.</source>
        <translation>Une archive se juge à ce qui lui manque, non à ce qu&apos;elle contient. Ceci sépare ce dont l&apos;absence est prouvée de ce qui paraît seulement calme.</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Vérification…</translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation>Pas encore vérifié</translation>
    </message>
    <message>
        <source>Run the check to see what, if anything, is missing.</source>
        <translation>Lancez la vérification pour voir ce qui manque, le cas échéant.</translation>
    </message>
    <message>
        <source>Coverage</source>
        <translation>Couverture</translation>
    </message>
    <message>
        <source>Span</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 au %2</translation>
    </message>
    <message>
        <source>Days with mail</source>
        <translation>Jours avec du courrier</translation>
    </message>
    <message>
        <source>Proven missing</source>
        <translation>Absence prouvée</translation>
    </message>
    <message>
        <source>Nothing is provably missing</source>
        <translation>Aucune absence prouvée</translation>
    </message>
    <message>
        <source>No mailbox has a gap in its numbering, and every archived reply&apos;s original is present. A server numbers messages in order and never reuses a number, so a hole would show a message that existed.</source>
        <translation>Aucune boîte n&apos;a de trou dans sa numérotation, et l&apos;original de chaque réponse archivée est présent. Un serveur numérote les messages dans l&apos;ordre et ne réutilise jamais un numéro : un trou révélerait un message qui a existé.</translation>
    </message>
    <message>
        <source>%1 messages the server had and this archive does not</source>
        <translation>%1 messages que le serveur avait et que cette archive n&apos;a pas</translation>
    </message>
    <message>
        <source>%1 numbered %2–%3, between %4 and %5</source>
        <translation>%1 numérotés %2–%3, entre le %4 et le %5</translation>
    </message>
    <message>
        <source>%1 replies whose original is not here</source>
        <translation>%1 réponses dont l&apos;original est absent</translation>
    </message>
    <message>
        <source>replies to %1</source>
        <translation>répond à %1</translation>
    </message>
    <message>
        <source>Incoming and outgoing</source>
        <translation>Entrant et sortant</translation>
    </message>
    <message>
        <source>Cannot say — this archive holds no address for its own accounts, so incoming and outgoing mail cannot be told apart.</source>
        <translation>Impossible à dire — cette archive ne connaît aucune adresse de ses propres comptes : le courrier entrant et sortant ne peut être distingué.</translation>
    </message>
    <message>
        <source>Incoming</source>
        <translation>Entrant</translation>
    </message>
    <message>
        <source>Outgoing</source>
        <translation>Sortant</translation>
    </message>
    <message>
        <source>Outgoing share</source>
        <translation>Part sortante</translation>
    </message>
    <message>
        <source>Own %1: %2</source>
        <translation>%1 propre(s) : %2</translation>
    </message>
    <message>
        <source>No outgoing mail at all. If this account sends mail, its Sent mailbox was not archived — the commonest way an archive is incomplete.</source>
        <translation>Aucun courrier sortant. Si ce compte envoie du courrier, sa boîte « Envoyés » n&apos;a pas été archivée — la cause la plus fréquente d&apos;une archive incomplète.</translation>
    </message>
    <message>
        <source>%1 — %2 mail fell to %3 where about %4 is usual, while %5 came the other way</source>
        <translation>%1 — le courrier %2 est tombé à %3 alors qu&apos;environ %4 est habituel, tandis que %5 allaient dans l&apos;autre sens</translation>
    </message>
    <message>
        <source>Worth explaining</source>
        <translation>À expliquer</translation>
    </message>
    <message>
        <source>Nothing stands out.</source>
        <translation>Rien ne ressort.</translation>
    </message>
    <message>
        <source>%1 to %2 — %3 working days with no mail, where about %4 a day is usual</source>
        <translation>du %1 au %2 — %3 jours ouvrés sans courrier, alors qu&apos;environ %4 par jour est habituel</translation>
    </message>
    <message>
        <source>%1 silent %2 to %3 while %4 messages arrived in other mailboxes</source>
        <translation>%1 silencieux du %2 au %3 alors que %4 messages arrivaient dans d&apos;autres boîtes</translation>
    </message>
    <message>
        <source>%1 — %2 messages where about %3 is usual</source>
        <translation>%1 — %2 messages alors qu&apos;environ %3 est habituel</translation>
    </message>
    <message>
        <source>Weekends are left out. Quiet periods have ordinary explanations — a closure, a holiday, a mailbox someone stopped using — and this check cannot tell those apart from anything else. It says where to look, not what happened.</source>
        <translation>Les week-ends sont exclus. Les périodes calmes ont des explications ordinaires — une fermeture, des vacances, une boîte qu&apos;on n&apos;utilise plus — et cette vérification ne peut pas les distinguer d&apos;autre chose. Elle indique où regarder, pas ce qui s&apos;est passé.</translation>
    </message>
    <message>
        <source>New Legal Hold</source>
        <translation>Nouvelle conservation légale</translation>
    </message>
    <message>
        <source>While a hold is active, matching messages cannot be erased and are skipped by retention disposal — including GDPR erasure requests, which Art. 17(3) allows to be refused for legal claims.</source>
        <translation>Tant qu&apos;une conservation est active, les messages concernés ne peuvent être effacés et sont ignorés par l&apos;élimination — y compris pour les demandes d&apos;effacement RGPD, que l&apos;art. 17(3) permet de refuser pour des droits en justice.</translation>
    </message>
    <message>
        <source>Place Hold</source>
        <translation>Placer la conservation</translation>
    </message>
    <message>
        <source>Matter</source>
        <translation>Affaire</translation>
    </message>
    <message>
        <source>Orchard Street tenancy dispute</source>
        <translation>Litige de bail rue du Verger</translation>
    </message>
    <message>
        <source>Preservation notice of 12 March</source>
        <translation>Avis de conservation du 12 mars</translation>
    </message>
    <message>
        <source>Custodian</source>
        <translation>Responsable</translation>
    </message>
    <message>
        <source>Scope</source>
        <translation>Portée</translation>
    </message>
    <message>
        <source>Participants</source>
        <translation>Participants</translation>
    </message>
    <message>
        <source>addresses or domains, comma separated</source>
        <translation>adresses ou domaines, séparés par des virgules</translation>
    </message>
    <message>
        <source>comma separated</source>
        <translation>séparés par des virgules</translation>
    </message>
    <message>
        <source>Search terms</source>
        <translation>Termes de recherche</translation>
    </message>
    <message>
        <source>Limit to a date range</source>
        <translation>Limiter à une période</translation>
    </message>
    <message>
        <source>Retention Policy</source>
        <translation>Politique de conservation</translation>
    </message>
    <message>
        <source>Markdown (*.md)</source>
        <translation>Markdown (*.md)</translation>
    </message>
    <message>
        <source>Every change is written to the audit chain with the reason you give.</source>
        <translation>Chaque modification est inscrite dans la chaîne d&apos;audit avec le motif que vous indiquez.</translation>
    </message>
    <message>
        <source>Classes</source>
        <translation>Classes</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Règles</translation>
    </message>
    <message>
        <source>Regimes</source>
        <translation>Régimes</translation>
    </message>
    <message>
        <source>required — goes into the audit chain</source>
        <translation>obligatoire — inscrit dans la chaîne d&apos;audit</translation>
    </message>
    <message>
        <source>Why this change</source>
        <translation>Motif de la modification</translation>
    </message>
    <message>
        <source>archive.json holds another policy than the journal last records</source>
        <translation>archive.json contient une autre politique que celle que le journal enregistre en dernier</translation>
    </message>
    <message>
        <source>It was put back from a backup or changed by hand. Saving journals each change from the journal’s policy: a shorter period below is journalled as a shortening, and lets mail go sooner.</source>
        <translation>Il a été remis en place depuis une sauvegarde ou modifié à la main. L’enregistrement journalise chaque écart par rapport à la politique du journal : une durée plus courte ci-dessous est journalisée comme un raccourcissement et libère des messages plus tôt.</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Classe</translation>
    </message>
    <message>
        <source>Journal</source>
        <translation>Journal</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation>%1 (par défaut)</translation>
    </message>
    <message>
        <source>shorter</source>
        <translation>plus courte</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>différente</translation>
    </message>
    <message>
        <source>Also different: %1</source>
        <translation>Diffèrent aussi : %1</translation>
    </message>
    <message>
        <source>Use the Journal’s Policy</source>
        <translation>Reprendre la politique du journal</translation>
    </message>
    <message>
        <source>Check the Retention Policy…</source>
        <translation>Vérifier la politique de conservation…</translation>
    </message>
    <message>
        <source>Other settings</source>
        <translation>Autres réglages</translation>
    </message>
    <message>
        <source>When a period has elapsed</source>
        <translation>Lorsqu&apos;un délai est écoulé</translation>
    </message>
    <message>
        <source>There is no automatic or scheduled deletion in any setting. An elapsed period only ever means the archive is permitted to dispose — a person still has to review the list and confirm. Messages under a legal hold are refused either way.</source>
        <translation>Aucun réglage ne supprime automatiquement ou selon un calendrier. Un délai écoulé signifie seulement que l&apos;archive est autorisée à éliminer — une personne doit encore examiner la liste et confirmer. Les messages sous conservation légale sont refusés dans tous les cas.</translation>
    </message>
    <message>
        <source>This archive stores messages unencrypted, so there is no key to destroy and disposal will be refused. Enable GDPR erasure under Regimes to make disposal possible for messages stored from then on; those stored before stay as they are.</source>
        <translation>Cette archive stocke les messages sans chiffrement : il n&apos;y a aucune clé à détruire et l&apos;élimination sera refusée. Activez l&apos;effacement RGPD sous « Régimes » pour rendre l&apos;élimination possible pour les messages conservés ensuite ; ceux conservés avant restent tels quels.</translation>
    </message>
    <message>
        <source>No rules</source>
        <translation>Aucune règle</translation>
    </message>
    <message>
        <source>Rules apply to new messages as they arrive.</source>
        <translation>Les règles s&apos;appliquent aux nouveaux messages à leur arrivée.</translation>
    </message>
    <message>
        <source>Apply to Archived Messages…</source>
        <translation>Appliquer aux messages archivés…</translation>
    </message>
    <message>
        <source>Recomputes the class and keep-until date of messages already archived. Never deletes anything.</source>
        <translation>Recalcule la classe et la date de conservation des messages déjà archivés. Ne supprime jamais rien.</translation>
    </message>
    <message>
        <source>Financial year</source>
        <translation>Exercice</translation>
    </message>
    <message>
        <source>The financial year ends in</source>
        <translation>L&apos;exercice se termine en</translation>
    </message>
    <message>
        <source>Swiss periods run from the end of the financial year (OR Art. 958f Abs. 1). German periods run from the end of the calendar year whatever the financial year (AO §147 Abs. 4, HGB §257 Abs. 5); where both apply, the later end counts.</source>
        <translation>Les délais suisses courent à partir de la fin de l&apos;exercice (CO art. 958f al. 1). Les délais allemands courent à partir de la fin de l&apos;année civile, quel que soit l&apos;exercice (AO §147 al. 4, HGB §257 al. 5) ; si les deux s&apos;appliquent, la fin la plus tardive compte.</translation>
    </message>
    <message>
        <source>Duplicate copy</source>
        <translation>Copie en double</translation>
    </message>
    <message>
        <source>Where the second copy lives</source>
        <translation>Emplacement de la seconde copie</translation>
    </message>
    <message>
        <source>Rule 17a-4(f)(3)(iii) requires a duplicate stored separately from the original.</source>
        <translation>La règle 17a-4(f)(3)(iii) exige un double stocké séparément de l&apos;original.</translation>
    </message>
    <message>
        <source>Saving works out the keep-until date of every archived message again. Shortening retention never deletes anything on its own — it only changes which messages appear in the retention review.</source>
        <translation>L&apos;enregistrement recalcule la date de conservation de chaque message archivé. Raccourcir la conservation ne supprime jamais rien de lui-même — cela change seulement les messages qui apparaissent dans l&apos;examen de conservation.</translation>
    </message>
    <message>
        <source>Second copy</source>
        <translation>Seconde copie</translation>
    </message>
    <message>
        <source>Office NAS, restore tested 2026-09-01</source>
        <translation>NAS du bureau, restauration testée le 2026-09-01</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Emplacement</translation>
    </message>
    <message>
        <source>A copy on separate media or off site, with a restore that has been tried (GeBüV Art. 5). Vellumbox cannot check this; it records what you state, and the compliance report asks until it is stated.</source>
        <translation>Une copie sur un support séparé ou hors site, avec une restauration essayée (OelDC art. 5). Vellumbox ne peut pas le vérifier ; il consigne ce que vous déclarez, et le rapport de conformité le demande tant que ce n&apos;est pas déclaré.</translation>
    </message>
    <message>
        <source>Procedure documentation</source>
        <translation>Documentation de la procédure</translation>
    </message>
    <message>
        <source>Finance folder, Verfahrensdokumentation.md</source>
        <translation>Dossier Finances, Verfahrensdokumentation.md</translation>
    </message>
    <message>
        <source>Save Template…</source>
        <translation>Enregistrer le modèle…</translation>
    </message>
    <message>
        <source>The written procedure that GoBD Rz. 151 ff. ask for and GeBüV Art. 4 requires. The template describes what Vellumbox does; fill in the organisational parts and record where the finished document is kept. The template is in German.</source>
        <translation>La procédure écrite que demandent les GoBD (n° 151 ss) et qu&apos;exige l&apos;OelDC art. 4. Le modèle décrit ce que fait Vellumbox ; complétez les parties organisationnelles et indiquez où le document final est conservé. Le modèle est en allemand.</translation>
    </message>
    <message>
        <source>A class sets how long its messages are kept. The longest of the class and the statutory minimum (%1 years) applies.</source>
        <translation>Une classe fixe la durée de conservation de ses messages. La plus longue entre la classe et le minimum légal (%1 ans) s&apos;applique.</translation>
    </message>
    <message>
        <source>Use as the default class</source>
        <translation>Utiliser comme classe par défaut</translation>
    </message>
    <message>
        <source>from the end of the year</source>
        <translation>à partir de la fin de l&apos;année</translation>
    </message>
    <message>
        <source>from the message date</source>
        <translation>à partir de la date du message</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Rules are checked in order and the first match wins. Anything that matches nothing gets %1.</source>
        <translation>Les règles sont vérifiées dans l&apos;ordre et la première qui correspond l&apos;emporte. Ce qui ne correspond à aucune reçoit %1.</translation>
    </message>
    <message>
        <source>Every message gets the default class, %1.</source>
        <translation>Chaque message reçoit la classe par défaut, %1.</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash.</source>
        <translation>%1 n&apos;a pas pu être placé dans la corbeille.</translation>
    </message>
    <message>
        <source>%1 could not be moved to the Trash: %2</source>
        <translation>%1 n&apos;a pas pu être placé dans la corbeille : %2</translation>
    </message>
    <message>
        <source>contract</source>
        <translation>contrat</translation>
    </message>
    <message>
        <source>Identifier</source>
        <translation>Identifiant</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Contrat</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Libellé</translation>
    </message>
    <message>
        <source>The end of the year</source>
        <translation>La fin de l&apos;année</translation>
    </message>
    <message>
        <source>The date of the message</source>
        <translation>La date du message</translation>
    </message>
    <message>
        <source>Counted from</source>
        <translation>Compté à partir de</translation>
    </message>
    <message numerus="yes">
        <source>Keep for %1 years</source>
        <translation>
            <numerusform>Conserver %1 an</numerusform>
            <numerusform>Conserver %1 ans</numerusform>
        </translation>
    </message>
    <message>
        <source>Invoices from accounting</source>
        <translation>Factures de la comptabilité</translation>
    </message>
    <message>
        <source>Matches when</source>
        <translation>Correspond si</translation>
    </message>
    <message>
        <source>Mailbox contains</source>
        <translation>La boîte contient</translation>
    </message>
    <message>
        <source>Anyone involved matches</source>
        <translation>Un participant correspond</translation>
    </message>
    <message>
        <source>address or domain, comma separated</source>
        <translation>adresse ou domaine, séparés par des virgules</translation>
    </message>
    <message>
        <source>Subject contains</source>
        <translation>L&apos;objet contient</translation>
    </message>
    <message>
        <source>Has at least one attachment</source>
        <translation>A au moins une pièce jointe</translation>
    </message>
    <message>
        <source>All the criteria you fill in must hold; within one field, any entry counts. A rule with nothing filled in matches nothing.</source>
        <translation>Tous les critères remplis doivent être satisfaits ; dans un champ, une seule entrée suffit. Une règle sans aucun critère ne correspond à rien.</translation>
    </message>
    <message>
        <source>Remove this mailbox from the list</source>
        <translation>Retirer cette boîte aux lettres de la liste</translation>
    </message>
    <message>
        <source>No account selected</source>
        <translation>Aucun compte sélectionné</translation>
    </message>
    <message>
        <source>Choose one on the left, or add the first.</source>
        <translation>Choisissez-en un à gauche ou ajoutez le premier.</translation>
    </message>
    <message>
        <source>Account Information</source>
        <translation>Informations du compte</translation>
    </message>
    <message>
        <source>Server Settings</source>
        <translation>Réglages du serveur</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Provider</source>
        <translation>Fournisseur</translation>
    </message>
    <message>
        <source>Imported from</source>
        <translation>Importé de</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Hôte</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>TLS</source>
        <translation>TLS</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Chiffrement</translation>
    </message>
    <message>
        <source>Only these mailboxes</source>
        <translation>Uniquement ces boîtes aux lettres</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Ignorées</translation>
    </message>
    <message>
        <source>An empty first list collects every mailbox. Names are matched as the server spells them.</source>
        <translation>Si la première liste est vide, toutes les boîtes aux lettres sont collectées. Les noms doivent être écrits comme sur le serveur.</translation>
    </message>
    <message>
        <source>Only after</source>
        <translation>Seulement après</translation>
    </message>
    <message>
        <source>Only before</source>
        <translation>Seulement avant</translation>
    </message>
    <message>
        <source>Choose Mailboxes…</source>
        <translation>Choisir les boîtes aux lettres…</translation>
    </message>
    <message>
        <source>Last collected</source>
        <translation>Dernière collecte</translation>
    </message>
    <message>
        <source>Every collection is recorded in the audit chain with what it found, so this figure can be checked against the journal rather than believed.</source>
        <translation>Chaque collecte est consignée dans la chaîne d’audit avec ce qu’elle a trouvé : ce chiffre peut donc être vérifié dans le journal plutôt que cru sur parole.</translation>
    </message>
    <message>
        <source>Show in the Journal</source>
        <translation>Afficher dans le journal</translation>
    </message>
    <message>
        <source>Not archived</source>
        <translation>Non archivés</translation>
    </message>
    <message>
        <source>Ask Again Next Time</source>
        <translation>Redemander la prochaine fois</translation>
    </message>
    <message>
        <source>The server listed these messages and every collection failed to store them; collections no longer ask for them.</source>
        <translation>Le serveur a listé ces messages et aucune collecte n’a pu les enregistrer ; les collectes ne les demandent plus.</translation>
    </message>
    <message>
        <source>%1$@, UID %2$@ — last tried %3$@</source>
        <translation>%1$@, UID %2$@ — dernier essai le %3$@</translation>
    </message>
    <message>
        <source>Messages the server sent that are not in the archive:</source>
        <translation>Messages envoyés par le serveur qui ne sont pas dans l’archive :</translation>
    </message>
    <message>
        <source>Asking again for the messages given up…</source>
        <translation>Nouvelle demande des messages abandonnés…</translation>
    </message>
    <message numerus="yes">
        <source>The next collection asks the server again for %@ messages</source>
        <translation>
            <numerusform>La prochaine collecte redemande %@ message au serveur</numerusform>
            <numerusform>La prochaine collecte redemande %@ messages au serveur</numerusform>
        </translation>
    </message>
    <message>
        <source>never</source>
        <translation>jamais</translation>
    </message>
    <message>
        <source>A password kept in the login keyring. Changing it is done at the sign-in step, where it can be tried against the server.</source>
        <translation>Un mot de passe conservé dans le trousseau de session. Il se modifie à l’étape de connexion, où il peut être essayé auprès du serveur.</translation>
    </message>
    <message>
        <source>The saved sign-in has stopped working. This happens when the password changes, when the approval is withdrawn, or after a long spell unused.</source>
        <translation>La connexion enregistrée ne fonctionne plus. Cela arrive quand le mot de passe change, quand l’autorisation est retirée ou après une longue période sans utilisation.</translation>
    </message>
    <message>
        <source>Signed in at the provider — the archive renews its own access, so scheduled collection keeps working.</source>
        <translation>Connecté chez le fournisseur – l’archive renouvelle elle-même son accès, la collecte planifiée continue donc de fonctionner.</translation>
    </message>
    <message>
        <source>Imported from a file, not collected</source>
        <translation>Importé d’un fichier, non collecté</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Importé</translation>
    </message>
    <message>
        <source>The saved sign-in has stopped working</source>
        <translation>La connexion enregistrée ne fonctionne plus</translation>
    </message>
    <message>
        <source>%1$@ · last collected %2$@</source>
        <translation>%1$@ · dernière collecte %2$@</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>En ligne</translation>
    </message>
    <message>
        <source>Never collected</source>
        <translation>Jamais collecté</translation>
    </message>
    <message>
        <source>No accounts yet</source>
        <translation>Aucun compte pour l’instant</translation>
    </message>
    <message>
        <source>Vellumbox collects from mailboxes you add here. Nothing on the server changes.</source>
        <translation>Vellumbox collecte le courrier des boîtes aux lettres que vous ajoutez ici. Rien ne change sur le serveur.</translation>
    </message>
    <message>
        <source>Add an account</source>
        <translation>Ajouter un compte</translation>
    </message>
    <message>
        <source>Remove the selected account</source>
        <translation>Retirer le compte sélectionné</translation>
    </message>
    <message>
        <source>Collect new messages from the selected account</source>
        <translation>Collecter les nouveaux messages du compte sélectionné</translation>
    </message>
    <message>
        <source>Collect Now</source>
        <translation>Collecter maintenant</translation>
    </message>
    <message>
        <source>Signed in successfully</source>
        <translation>Connexion réussie</translation>
    </message>
    <message>
        <source>Could not sign in</source>
        <translation>Connexion impossible</translation>
    </message>
    <message>
        <source>Reached server</source>
        <translation>Serveur joint</translation>
    </message>
    <message>
        <source>Signed in</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Open the Provider&apos;s Instructions…</source>
        <translation>Instructions du fournisseur…</translation>
    </message>
    <message>
        <source>Open the Setting…</source>
        <translation>Ouvrir le réglage…</translation>
    </message>
    <message>
        <source>Raw error: %1</source>
        <translation>Erreur brute : %1</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Serveur</translation>
    </message>
    <message>
        <source>%1:%2 · %3</source>
        <translation>%1:%2 · %3</translation>
    </message>
    <message>
        <source>no encryption</source>
        <translation>aucun chiffrement</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Accès</translation>
    </message>
    <message>
        <source>%1 — EXAMINE and BODY.PEEK only, nothing is marked as read</source>
        <translation>%1 – uniquement EXAMINE et BODY.PEEK, rien n’est marqué comme lu</translation>
    </message>
    <message>
        <source>read-only</source>
        <translation>lecture seule</translation>
    </message>
    <message>
        <source>read-write</source>
        <translation>lecture et écriture</translation>
    </message>
    <message>
        <source>about %1 to archive</source>
        <translation>environ %1 à archiver</translation>
    </message>
    <message>
        <source>%1 messages, %2 unread</source>
        <translation>%1 messages, %2 non lus</translation>
    </message>
    <message>
        <source>Show mailboxes</source>
        <translation>Afficher les boîtes aux lettres</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… et %1 de plus</translation>
    </message>
    <message numerus="yes">
        <source>… and %1 more lines</source>
        <translation>
            <numerusform>… et %1 ligne de plus</numerusform>
            <numerusform>… et %1 lignes de plus</numerusform>
        </translation>
    </message>
    <message>
        <source>Filter mailboxes</source>
        <translation>Filtrer les boîtes aux lettres</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Toutes</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>No mailbox matches “%1”</source>
        <translation>Aucune boîte aux lettres ne correspond à « %1 »</translation>
    </message>
    <message>
        <source>%1 of %2 · %3 messages</source>
        <translation>%1 sur %2 · %3 messages</translation>
    </message>
    <message>
        <source>Search help</source>
        <translation>Rechercher dans l’aide</translation>
    </message>
    <message>
        <source>Nothing matches</source>
        <translation>Aucun résultat</translation>
    </message>
    <message>
        <source>No help page mentions that.</source>
        <translation>Aucune page d’aide n’en parle.</translation>
    </message>
    <message>
        <source>This page has not been written in your language yet, so it is shown in English.</source>
        <translation>Cette page n’a pas encore été rédigée dans votre langue&#x202f;; elle est donc affichée en anglais.</translation>
    </message>
    <message>
        <source>Stuck on something this does not answer?</source>
        <translation>Bloqué sur une question à laquelle cette page ne répond pas&#x202f;?</translation>
    </message>
    <message>
        <source>Support from </source>
        <translation>Assistance de </translation>
    </message>
    <message>
        <source>This archive follows the app&apos;s standard for reaching the internet</source>
        <translation>Cette archive suit le réglage standard de l’app pour l’accès à Internet</translation>
    </message>
    <message>
        <source>Opening a message may now fetch from other servers</source>
        <translation>L’ouverture d’un message peut désormais charger du contenu depuis d’autres serveurs</translation>
    </message>
    <message>
        <source>Nothing is fetched when a message is opened</source>
        <translation>Rien n’est chargé à l’ouverture d’un message</translation>
    </message>
    <message>
        <source>Open an archive to change this — the setting belongs to the archive, not to this computer.</source>
        <translation>Ouvrez une archive pour modifier ceci — le réglage appartient à l’archive, pas à cet ordinateur.</translation>
    </message>
    <message>
        <source>Internet access</source>
        <translation>Accès à Internet</translation>
    </message>
    <message>
        <source>Standard — as set in the app&apos;s settings</source>
        <translation>Standard — comme dans les paramètres de l’app</translation>
    </message>
    <message>
        <source>Own settings for this archive</source>
        <translation>Réglages propres à cette archive</translation>
    </message>
    <message>
        <source>With this on, the reading pane behaves like an ordinary mail client. It is also the largest change anyone can make to how this archive behaves: nearly all marketing mail carries a tracking pixel whose only purpose is to report that the message was opened, by whom and when — so reading an archived message becomes visible to its sender, years after it arrived. Scripts, frames and forms stay blocked whichever way this is set; none of them are needed to render mail.</source>
        <translation>Avec cette option activée, le volet de lecture se comporte comme un client de messagerie ordinaire. C’est aussi le plus grand changement que l’on puisse apporter au comportement de cette archive&#xa0;: presque tous les courriels marketing contiennent un pixel de suivi dont le seul but est de signaler que le message a été ouvert, par qui et quand — la lecture d’un message archivé devient ainsi visible pour son expéditeur, des années après sa réception. Les scripts, cadres et formulaires restent bloqués dans tous les cas&#x202f;; aucun d’eux n’est nécessaire pour afficher du courrier.</translation>
    </message>
    <message>
        <source>Links open in your browser rather than inside the reading pane, so an archived message is never replaced on screen by a live web page. A link in archived mail is as likely to be a phishing attempt as anything else — it was archived precisely because it arrived.</source>
        <translation>Les liens s’ouvrent dans votre navigateur et non dans le volet de lecture, si bien qu’un message archivé n’est jamais remplacé à l’écran par une page web en direct. Un lien dans du courrier archivé a autant de chances d’être une tentative d’hameçonnage que n’importe quoi d’autre — il a été archivé précisément parce qu’il est arrivé.</translation>
    </message>
    <message>
        <source>Both are off until turned on here. Looking a picture up means asking a third party about a correspondent: Gravatar receives a hash of the address — which an address has far too little entropy to hide — and BIMI fetches the logo from the sender&apos;s own server, which tells that sender you opened their message. Results are cached, including the absence of a picture, so the same correspondent is never looked up twice.</source>
        <translation>Les deux restent désactivés tant qu’ils ne sont pas activés ici. Chercher une image, c’est interroger un tiers au sujet d’un correspondant&#xa0;: Gravatar reçoit un hachage de l’adresse — qu’une adresse, avec bien trop peu d’entropie, ne peut pas cacher — et BIMI récupère le logo sur le propre serveur de l’expéditeur, ce qui lui indique que vous avez ouvert son message. Les résultats sont mis en cache, y compris l’absence d’image, si bien que le même correspondant n’est jamais recherché deux fois.</translation>
    </message>
    <message>
        <source>This archive is kept under a regime where turning this on has to be authorised: a name and a reason are recorded in the audit chain.</source>
        <translation>Cette archive est tenue selon un régime où l’activation doit être autorisée&#xa0;: un nom et un motif sont consignés dans la chaîne d’audit.</translation>
    </message>
    <message>
        <source>Why this archive may contact a third party for sender pictures</source>
        <translation>Pourquoi cette archive peut contacter un tiers pour les images des expéditeurs</translation>
    </message>
    <message>
        <source>Authorised by</source>
        <translation>Autorisé par</translation>
    </message>
    <message>
        <source>Under this archive&apos;s regime, Standard means nothing is fetched and links stay closed: the app&apos;s setting is not an authorisation. To turn anything on, give this archive its own settings, with a name and a reason.</source>
        <translation>Selon le régime de cette archive, Standard signifie que rien n’est chargé et que les liens restent fermés&#xa0;: le réglage de l’app n’est pas une autorisation. Pour activer quoi que ce soit, donnez à cette archive ses propres réglages, avec un nom et un motif.</translation>
    </message>
    <message>
        <source>on</source>
        <translation>activé</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>Right now that means: remote content %1, links %2, Gravatar %3, BIMI %4. Change the standard for every archive under Settings › Internet.</source>
        <translation>Pour l’instant, cela signifie&#xa0;: contenu distant %1, liens %2, Gravatar %3, BIMI %4. Le réglage standard de toutes les archives se modifie sous Paramètres › Internet.</translation>
    </message>
    <message>
        <source>open</source>
        <translation>ouverts</translation>
    </message>
    <message>
        <source>closed</source>
        <translation>fermés</translation>
    </message>
    <message>
        <source>Authorised by %1 on %2 — %3</source>
        <translation>Autorisé par %1 le %2 — %3</translation>
    </message>
    <message>
        <source>The file name as it appeared in the message. Chosen by the sender; not necessarily accurate.</source>
        <translation>Le nom du fichier tel qu’il figurait dans le message. Choisi par l’expéditeur&#xa0;; pas forcément exact.</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>What this file is, as the desktop&apos;s shared MIME database reads it.</source>
        <translation>Ce qu’est ce fichier, selon la base MIME partagée du bureau.</translation>
    </message>
    <message>
        <source>MIME type</source>
        <translation>Type MIME</translation>
    </message>
    <message>
        <source>Type identifier</source>
        <translation>Identifiant de type</translation>
    </message>
    <message>
        <source>The desktop&apos;s own name for this kind of file, from the shared MIME database. Aliases the sender may have used are resolved to it.</source>
        <translation>Le nom que le bureau donne à ce type de fichier, tiré de la base MIME partagée. Les alias que l’expéditeur a pu employer y sont ramenés.</translation>
    </message>
    <message>
        <source>Encoded in message</source>
        <translation>Encodé dans le message</translation>
    </message>
    <message>
        <source>Inline</source>
        <translation>Intégré</translation>
    </message>
    <message>
        <source>Attachment</source>
        <translation>Pièce jointe</translation>
    </message>
    <message>
        <source>Dimensions</source>
        <translation>Dimensions</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Pages</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>Lignes</translation>
    </message>
    <message>
        <source>%1 in the first 2 MB</source>
        <translation>%1 dans les 2 premiers Mo</translation>
    </message>
    <message>
        <source>SHA-256 (content)</source>
        <translation>SHA-256 (contenu)</translation>
    </message>
    <message>
        <source>SHA-256 (as transmitted)</source>
        <translation>SHA-256 (tel que transmis)</translation>
    </message>
    <message>
        <source>Deduplicated</source>
        <translation>Dédupliqué</translation>
    </message>
    <message>
        <source>Yes — stored once, shared by every message that carries it</source>
        <translation>Oui – stocké une seule fois, partagé par chaque message qui le contient</translation>
    </message>
    <message>
        <source>No — kept inside the message record</source>
        <translation>Non – conservé dans l’enregistrement du message</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>%1 dpi</source>
        <translation>%1 ppp</translation>
    </message>
    <message>
        <source>Colour model</source>
        <translation>Modèle de couleur</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Mirrored</source>
        <translation>En miroir</translation>
    </message>
    <message>
        <source>Rotated 180°</source>
        <translation>Pivotée de 180°</translation>
    </message>
    <message>
        <source>Rotated 90° clockwise</source>
        <translation>Pivotée de 90° dans le sens horaire</translation>
    </message>
    <message>
        <source>Rotated 90° anticlockwise</source>
        <translation>Pivotée de 90° dans le sens antihoraire</translation>
    </message>
    <message>
        <source>Depth</source>
        <translation>Profondeur</translation>
    </message>
    <message>
        <source>%1 bits per channel</source>
        <translation>%1 bits par canal</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>The capture time comes from the picture, not from the message. A photograph taken long before — or after — the mail it arrived in is worth noticing.</source>
        <translation>L’heure de prise de vue provient de l’image, pas du message. Une photo prise bien avant – ou après – le courriel qui l’a apportée mérite qu’on s’y arrête.</translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation>Coordonnées</translation>
    </message>
    <message>
        <source>Show on a Map</source>
        <translation>Afficher sur une carte</translation>
    </message>
    <message>
        <source>Coordinates left in the picture by the camera. This is personal data: it belongs in the answer to a subject-access request, and opening a map for it contacts OpenStreetMap.</source>
        <translation>Coordonnées laissées dans l’image par l’appareil photo. Ce sont des données personnelles&#xa0;: elles font partie de la réponse à une demande d’accès, et ouvrir une carte pour elles contacte OpenStreetMap.</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Auteur</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Logiciel</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Droits d’auteur</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Légende</translation>
    </message>
    <message>
        <source>Keywords</source>
        <translation>Mots-clés</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>Objet</translation>
    </message>
    <message>
        <source>MIME section</source>
        <translation>Section MIME</translation>
    </message>
    <message>
        <source>Where this part sits inside the message, numbered as RFC 3501 does.</source>
        <translation>L’emplacement de cette partie dans le message, numéroté comme le fait la RFC 3501.</translation>
    </message>
    <message>
        <source>Message SHA-256</source>
        <translation>SHA-256 du message</translation>
    </message>
    <message>
        <source>Keep until</source>
        <translation>Conserver jusqu’au</translation>
    </message>
    <message>
        <source>Also in one other message</source>
        <translation>Aussi dans un autre message</translation>
    </message>
    <message>
        <source>Also in %1 other messages</source>
        <translation>Aussi dans %1 autres messages</translation>
    </message>
    <message>
        <source>Show this message</source>
        <translation>Afficher ce message</translation>
    </message>
    <message>
        <source>The same file, byte for byte. It is stored once and shared, so the copies cost no extra space.</source>
        <translation>Le même fichier, octet pour octet. Il est stocké une seule fois et partagé&#xa0;: les copies ne prennent pas de place supplémentaire.</translation>
    </message>
    <message>
        <source>Information: %1</source>
        <translation>Informations&#xa0;: %1</translation>
    </message>
    <message>
        <source>Save Attachment</source>
        <translation>Enregistrer la pièce jointe</translation>
    </message>
    <message>
        <source>Unpacked from %1 · %2 · %3</source>
        <translation>Extrait de %1 · %2 · %3</translation>
    </message>
    <message>
        <source>Cannot open this file</source>
        <translation>Impossible d’ouvrir ce fichier</translation>
    </message>
    <message>
        <source>It could not be written out for preview.</source>
        <translation>Il n’a pas pu être écrit pour l’aperçu.</translation>
    </message>
    <message>
        <source>Preview %1 — or drag it out</source>
        <translation>Aperçu de %1 – ou faites-le glisser</translation>
    </message>
    <message>
        <source>Show Information</source>
        <translation>Afficher les informations</translation>
    </message>
    <message>
        <source>%1 — unpacked from %2</source>
        <translation>%1 – extrait de %2</translation>
    </message>
    <message>
        <source>Packed inside %1</source>
        <translation>Contenu dans %1</translation>
    </message>
    <message>
        <source>Could not extract: %@</source>
        <translation>Extraction impossible : %@</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>Contenu</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Taken with</source>
        <translation>Pris avec</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Appareil</translation>
    </message>
    <message>
        <source>Lens</source>
        <translation>Objectif</translation>
    </message>
    <message>
        <source>Taken</source>
        <translation>Prise de vue</translation>
    </message>
    <message>
        <source>Digitised</source>
        <translation>Numérisée</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>Aperture</source>
        <translation>Ouverture</translation>
    </message>
    <message>
        <source>Focal length</source>
        <translation>Focale</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Où</translation>
    </message>
    <message>
        <source>Described as</source>
        <translation>Décrit comme</translation>
    </message>
    <message>
        <source>This attachment could not be extracted.</source>
        <translation>Cette pièce jointe n’a pas pu être extraite.</translation>
    </message>
    <message>
        <source>This file</source>
        <translation>Ce fichier</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Quand</translation>
    </message>
    <message>
        <source>Repeats</source>
        <translation>Répétition</translation>
    </message>
    <message>
        <source>Organiser</source>
        <translation>Organisateur</translation>
    </message>
    <message>
        <source>Attendees (%1)</source>
        <translation>Participants (%1)</translation>
    </message>
    <message>
        <source>Reminder</source>
        <translation>Rappel</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Lien</translation>
    </message>
    <message>
        <source>Not stated</source>
        <translation>Non indiqué</translation>
    </message>
    <message>
        <source> — all day</source>
        <translation> — toute la journée</translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 minutes</translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation>1 heure</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 heures</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>No reason was given</source>
        <translation>Aucun motif indiqué</translation>
    </message>
    <message>
        <source>participants: %@</source>
        <translation>participants : %@</translation>
    </message>
    <message>
        <source>mailboxes: %@</source>
        <translation>boîtes : %@</translation>
    </message>
    <message>
        <source>terms: %@</source>
        <translation>termes : %@</translation>
    </message>
    <message>
        <source>from %@</source>
        <translation>du %@</translation>
    </message>
    <message>
        <source>to %@</source>
        <translation>au %@</translation>
    </message>
    <message>
        <source>one pinned message</source>
        <translation>un message épinglé</translation>
    </message>
    <message>
        <source>%@ pinned messages</source>
        <translation>%@ messages épinglés</translation>
    </message>
    <message>
        <source>no criteria</source>
        <translation>aucun critère</translation>
    </message>
    <message>
        <source>Report only — never delete anything</source>
        <translation>Signaler seulement — ne jamais rien supprimer</translation>
    </message>
    <message>
        <source>Allow manual disposal after review</source>
        <translation>Autoriser l’élimination manuelle après examen</translation>
    </message>
    <message>
        <source>SEC 17a-4 requires a duplicate copy on separate media — configure a mirror target.</source>
        <translation>SEC 17a-4 exige une copie en double sur un support distinct — configurez une cible miroir.</translation>
    </message>
    <message>
        <source>Classification rules: %@</source>
        <translation>Règles de classement : %@</translation>
    </message>
    <message>
        <source>Nothing is ever deleted on a schedule — there is no automatic disposal in any setting.</source>
        <translation>Rien n’est jamais supprimé selon un calendrier — aucun réglage ne permet d’élimination automatique.</translation>
    </message>
    <message>
        <source>Disposal: %@</source>
        <translation>Élimination : %@</translation>
    </message>
    <message>
        <source>Crypto-shredding for erasure requests: %@</source>
        <translation>Effacement cryptographique pour les demandes d’effacement : %@</translation>
    </message>
    <message>
        <source>WORM enforcement: %@</source>
        <translation>Protection WORM : %@</translation>
    </message>
    <message>
        <source>Minimum retention: %@</source>
        <translation>Conservation minimale : %@</translation>
    </message>
    <message>
        <source>Regimes: %@</source>
        <translation>Régimes : %@</translation>
    </message>
    <message>
        <source>Regimes: none</source>
        <translation>Régimes : aucun</translation>
    </message>
    <message>
        <source>Expired messages are listed so you can see what is past its period. Nothing is ever deleted.</source>
        <translation>Les messages échus sont listés pour que vous voyiez ce qui a dépassé sa durée. Rien n’est jamais supprimé.</translation>
    </message>
    <message>
        <source>Expired messages may be disposed of by a named person after review. Nothing happens on a schedule.</source>
        <translation>Les messages échus peuvent être éliminés par une personne nommée après examen. Rien ne se fait selon un calendrier.</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages examined</source>
        <translation>
            <numerusform>%@ message examiné</numerusform>
            <numerusform>%@ messages examinés</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ held back by a legal hold</source>
        <translation>%@ retenus par une conservation légale</translation>
    </message>
    <message>
        <source>next reaches the end of its period on %@</source>
        <translation>le prochain atteint la fin de sa durée le %@</translation>
    </message>
    <message>
        <source>%@ within 90 days</source>
        <translation>%@ d’ici 90 jours</translation>
    </message>
    <message>
        <source>nothing in the archive has an expiry date yet</source>
        <translation>rien dans l’archive n’a encore de date d’échéance</translation>
    </message>
    <message>
        <source>All %@</source>
        <translation>Tout : %@</translation>
    </message>
    <message>
        <source>Everything</source>
        <translation>Tout</translation>
    </message>
    <message numerus="yes">
        <source>Erased %@ messages</source>
        <translation>
            <numerusform>%@ message effacé</numerusform>
            <numerusform>%@ messages effacés</numerusform>
        </translation>
    </message>
    <message>
        <source>, %@ kept under legal hold</source>
        <translation>, %@ conservés sous conservation légale</translation>
    </message>
    <message>
        <source>Nothing was erased</source>
        <translation>Rien n&apos;a été effacé</translation>
    </message>
    <message>
        <source>The erasure did not finish</source>
        <translation>L&apos;effacement n&apos;a pas abouti</translation>
    </message>
    <message>
        <source>Nothing was disposed of</source>
        <translation>Rien n&apos;a été éliminé</translation>
    </message>
    <message>
        <source>The disposal did not finish</source>
        <translation>L&apos;élimination n&apos;a pas abouti</translation>
    </message>
    <message>
        <source>, %@ kept: stored unencrypted, with no key to destroy</source>
        <translation>, %@ conservés : stockés sans chiffrement, sans clé à détruire</translation>
    </message>
    <message numerus="yes">
        <source>%@ of the messages past their period were stored unencrypted, before crypto-shredding was turned on: they have no key to destroy, so they cannot be disposed of and stay in the archive until the archive is converted: “Convert to Another Format…” stores every message encrypted in the new archive, where they can be disposed of.</source>
        <translation>
            <numerusform>L&apos;un des messages dont la durée est écoulée a été conservé sans chiffrement, avant l&apos;activation du crypto-shredding : il n&apos;a aucune clé à détruire, ne peut donc pas être éliminé et reste dans l&apos;archive tant qu&apos;elle n&apos;est pas convertie : « Convertir dans un autre format… » conserve chaque message chiffré dans la nouvelle archive, où il peut être éliminé.</numerusform>
            <numerusform>%@ des messages dont la durée est écoulée ont été conservés sans chiffrement, avant l&apos;activation du crypto-shredding : ils n&apos;ont aucune clé à détruire, ne peuvent donc pas être éliminés et restent dans l&apos;archive tant qu&apos;elle n&apos;est pas convertie : « Convertir dans un autre format… » conserve chaque message chiffré dans la nouvelle archive, où ils peuvent être éliminés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ of these were stored unencrypted, before crypto-shredding was turned on: they have no key to destroy, so they cannot be erased and stay in the archive until the archive is converted: “Convert to Another Format…” stores every message encrypted in the new archive, where they can be erased.</source>
        <translation>
            <numerusform>L&apos;un d&apos;eux a été conservé sans chiffrement, avant l&apos;activation du crypto-shredding : il n&apos;a aucune clé à détruire, ne peut donc pas être effacé et reste dans l&apos;archive tant qu&apos;elle n&apos;est pas convertie : « Convertir dans un autre format… » conserve chaque message chiffré dans la nouvelle archive, où il peut être effacé.</numerusform>
            <numerusform>%@ d&apos;entre eux ont été conservés sans chiffrement, avant l&apos;activation du crypto-shredding : ils n&apos;ont aucune clé à détruire, ne peuvent donc pas être effacés et restent dans l&apos;archive tant qu&apos;elle n&apos;est pas convertie : « Convertir dans un autre format… » conserve chaque message chiffré dans la nouvelle archive, où ils peuvent être effacés.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Hold &quot;%@&quot; covers %@ messages</source>
        <translation>
            <numerusform>La conservation « %@ » couvre %@ message</numerusform>
            <numerusform>La conservation « %@ » couvre %@ messages</numerusform>
        </translation>
    </message>
    <message>
        <source>Released hold &quot;%@&quot;</source>
        <translation>Conservation « %@ » levée</translation>
    </message>
    <message numerus="yes">
        <source>Disposed of %@ messages</source>
        <translation>
            <numerusform>%@ message éliminé</numerusform>
            <numerusform>%@ messages éliminés</numerusform>
        </translation>
    </message>
    <message>
        <source>, %@ no longer expired</source>
        <translation>, %@ plus échus</translation>
    </message>
    <message>
        <source>Retention policy updated — %@</source>
        <translation>Politique de conservation mise à jour — %@</translation>
    </message>
    <message>
        <source>Reclassified: %@. Nothing was deleted.</source>
        <translation>Reclassé : %@. Rien n’a été supprimé.</translation>
    </message>
    <message>
        <source>Set up automatic collection</source>
        <translation>Configurer la collecte automatique</translation>
    </message>
    <message>
        <source>Record it in the policy</source>
        <translation>L’inscrire dans la politique</translation>
    </message>
    <message>
        <source>Run a control now</source>
        <translation>Effectuer un contrôle maintenant</translation>
    </message>
    <message>
        <source>Seal now</source>
        <translation>Sceller maintenant</translation>
    </message>
    <message>
        <source>Entry #%1 · %2</source>
        <translation>Entrée n° %1 · %2</translation>
    </message>
    <message>
        <source>Who</source>
        <translation>Qui</translation>
    </message>
    <message>
        <source>Recorded with the entry</source>
        <translation>Enregistré avec l’entrée</translation>
    </message>
    <message>
        <source>Place in the chain</source>
        <translation>Place dans la chaîne</translation>
    </message>
    <message>
        <source>Digest of the entry before</source>
        <translation>Empreinte de l’entrée précédente</translation>
    </message>
    <message>
        <source>Digest of this entry</source>
        <translation>Empreinte de cette entrée</translation>
    </message>
    <message>
        <source>Each entry is hashed together with the one before it, so altering or removing any entry changes the digest of every entry after it. That is what makes the chain evidence rather than a log.</source>
        <translation>Chaque entrée est hachée avec celle qui la précède : modifier ou retirer une entrée change l’empreinte de toutes les entrées suivantes. C’est ce qui fait de la chaîne une preuve plutôt qu’un simple journal.</translation>
    </message>
    <message>
        <source>Which entries to show</source>
        <translation>Quelles entrées afficher</translation>
    </message>
    <message>
        <source>Search the journal</source>
        <translation>Rechercher dans le journal</translation>
    </message>
    <message>
        <source>One entry</source>
        <translation>Une entrée</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 entrées</translation>
    </message>
    <message>
        <source>Newest %1 entries</source>
        <translation>Les %1 entrées les plus récentes</translation>
    </message>
    <message>
        <source>All %1</source>
        <translation>Tout : %1</translation>
    </message>
    <message>
        <source>    %1</source>
        <translation>    %1</translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation>Afficher les détails</translation>
    </message>
    <message>
        <source>Copy Entry</source>
        <translation>Copier l’entrée</translation>
    </message>
    <message>
        <source>Copy Digest</source>
        <translation>Copier l’empreinte</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Deep Verify</source>
        <translation>Vérification approfondie</translation>
    </message>
    <message>
        <source>Re-read and re-hash every message</source>
        <translation>Relire et rehacher chaque message</translation>
    </message>
    <message>
        <source>Seal Now</source>
        <translation>Sceller maintenant</translation>
    </message>
    <message>
        <source>Policy</source>
        <translation>Politique</translation>
    </message>
    <message>
        <source>No report yet</source>
        <translation>Pas encore de rapport</translation>
    </message>
    <message>
        <source>Run a verification to produce one.</source>
        <translation>Lancez une vérification pour en produire un.</translation>
    </message>
    <message>
        <source>Minimum retention %1 years</source>
        <translation>Conservation minimale %1 ans</translation>
    </message>
    <message>
        <source>write protection on</source>
        <translation>protection en écriture activée</translation>
    </message>
    <message>
        <source>write protection off</source>
        <translation>protection en écriture désactivée</translation>
    </message>
    <message>
        <source>erasure possible by crypto-shredding</source>
        <translation>effacement possible par destruction de clé</translation>
    </message>
    <message>
        <source>erasure not configured</source>
        <translation>effacement non configuré</translation>
    </message>
    <message>
        <source>One check failed</source>
        <translation>Un contrôle a échoué</translation>
    </message>
    <message>
        <source>%1 checks failed</source>
        <translation>%1 contrôles ont échoué</translation>
    </message>
    <message>
        <source>Technically sound · one requirement outstanding</source>
        <translation>Techniquement sain · une exigence en suspens</translation>
    </message>
    <message>
        <source>Technically sound · %1 requirements outstanding</source>
        <translation>Techniquement sain · %1 exigences en suspens</translation>
    </message>
    <message>
        <source>The outstanding items are organisational. No program can satisfy them, and this one does not claim to.</source>
        <translation>Les points en suspens sont organisationnels. Aucun programme ne peut les satisfaire, et celui-ci ne le prétend pas.</translation>
    </message>
    <message>
        <source>Generated %1</source>
        <translation>Généré le %1</translation>
    </message>
    <message>
        <source>messages</source>
        <translation>messages</translation>
    </message>
    <message>
        <source>nothing stored yet</source>
        <translation>rien d’enregistré pour l’instant</translation>
    </message>
    <message>
        <source>of original size</source>
        <translation>de la taille d’origine</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Contrôles</translation>
    </message>
    <message>
        <source>Chain head</source>
        <translation>Tête de chaîne</translation>
    </message>
    <message>
        <source>Latest seal</source>
        <translation>Dernier sceau</translation>
    </message>
    <message>
        <source>#%1 · %2 · %3 entries · %4</source>
        <translation>n° %1 · %2 · %3 entrées · %4</translation>
    </message>
    <message>
        <source>Signing key</source>
        <translation>Clé de signature</translation>
    </message>
    <message>
        <source>Active holds</source>
        <translation>Conservations actives</translation>
    </message>
    <message>
        <source>Expiring ≤ 90 days</source>
        <translation>Échéance ≤ 90 jours</translation>
    </message>
    <message>
        <source>An export carries this report, the full audit journal and every seal, so an examiner can verify the archive without this app.</source>
        <translation>Une exportation contient ce rapport, le journal d’audit complet et chaque sceau, afin qu’un examinateur puisse vérifier l’archive sans cette application.</translation>
    </message>
    <message>
        <source>Audit chain</source>
        <translation>Chaîne d’audit</translation>
    </message>
    <message>
        <source>Entries shown</source>
        <translation>Entrées affichées</translation>
    </message>
    <message>
        <source>Oldest shown</source>
        <translation>Plus ancienne affichée</translation>
    </message>
    <message>
        <source>Newest shown</source>
        <translation>Plus récente affichée</translation>
    </message>
    <message>
        <source>Every entry carries the digest of the one before it, so an entry cannot be altered or removed without breaking every entry after it. The chain lives outside the database and survives its loss.</source>
        <translation>Chaque entrée porte l’empreinte de la précédente : on ne peut ni modifier ni retirer une entrée sans rompre toutes les suivantes. La chaîne se trouve hors de la base de données et survit à sa perte.</translation>
    </message>
    <message>
        <source>Verify the chain now</source>
        <translation>Vérifier la chaîne maintenant</translation>
    </message>
    <message>
        <source>Legal holds</source>
        <translation>Conservations légales</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>Actives</translation>
    </message>
    <message>
        <source>Released</source>
        <translation>Levées</translation>
    </message>
    <message>
        <source>Messages frozen</source>
        <translation>Messages gelés</translation>
    </message>
    <message>
        <source>Nothing is frozen. Messages are disposable once their retention period ends and someone approves it.</source>
        <translation>Rien n’est gelé. Les messages peuvent être éliminés une fois leur durée de conservation écoulée et avec l’approbation de quelqu’un.</translation>
    </message>
    <message>
        <source>A message under an active hold cannot be disposed of and cannot be erased on request, whatever its retention period says. Releasing a hold is recorded in the audit chain like everything else.</source>
        <translation>Un message sous conservation active ne peut être ni éliminé ni effacé sur demande, quelle que soit sa durée de conservation. La levée d’une conservation est enregistrée dans la chaîne d’audit comme tout le reste.</translation>
    </message>
    <message>
        <source>covers nothing — no criteria recorded</source>
        <translation>ne couvre rien — aucun critère enregistré</translation>
    </message>
    <message>
        <source>Minimum period</source>
        <translation>Durée minimale</translation>
    </message>
    <message>
        <source>On expiry</source>
        <translation>À l’échéance</translation>
    </message>
    <message>
        <source>report only</source>
        <translation>signaler seulement</translation>
    </message>
    <message>
        <source>manual approval</source>
        <translation>approbation manuelle</translation>
    </message>
    <message>
        <source>Past their period</source>
        <translation>Durée dépassée</translation>
    </message>
    <message>
        <source>An elapsed period is permission to dispose, not an instruction. Nothing is ever deleted automatically, in any configuration. Disposal takes a named approval and a typed confirmation, and each message is re-checked against its holds at that moment.</source>
        <translation>Une durée écoulée est une permission d’éliminer, pas une instruction. Rien n’est jamais supprimé automatiquement, quelle que soit la configuration. L’élimination exige une approbation nominative et une confirmation saisie, et chaque message est revérifié à ce moment-là contre ses conservations.</translation>
    </message>
    <message>
        <source>Pick a sender to see everything they appear in — as the sender, a recipient or in copy.</source>
        <translation>Choisissez un expéditeur pour voir tout ce où il apparaît — comme expéditeur, destinataire ou en copie.</translation>
    </message>
    <message numerus="yes">
        <source>Dispose of %1 messages</source>
        <translation>
            <numerusform>Éliminer %1 message</numerusform>
            <numerusform>Éliminer %1 messages</numerusform>
        </translation>
    </message>
    <message>
        <source>These are the messages you just reviewed, all past their retention period and none under a legal hold. Their content keys will be destroyed, which makes the bodies unrecoverable; the pack files and the audit chain are left untouched. Each message is re-checked at the moment of disposal, so anything placed under a hold since the review is skipped.</source>
        <translation>Ce sont les messages que vous venez d’examiner, tous au-delà de leur durée de conservation et aucun sous conservation légale. Leurs clés de contenu seront détruites, ce qui rend les contenus irrécupérables ; les fichiers de paquets et la chaîne d’audit restent intacts. Chaque message est revérifié au moment de l’élimination : tout ce qui a été placé sous conservation depuis l’examen est ignoré.</translation>
    </message>
    <message>
        <source>Annual disposal, approved by management on …</source>
        <translation>Élimination annuelle, approuvée par la direction le …</translation>
    </message>
    <message>
        <source>Type %1 to confirm</source>
        <translation>Tapez %1 pour confirmer</translation>
    </message>
    <message>
        <source>Dispose</source>
        <translation>Éliminer</translation>
    </message>
    <message>
        <source>New Hold</source>
        <translation>Nouvelle conservation</translation>
    </message>
    <message>
        <source>Nothing is under legal hold</source>
        <translation>Rien n’est sous conservation légale</translation>
    </message>
    <message>
        <source>A hold freezes the messages it covers. While it is active they cannot be disposed of when their retention period ends, and an erasure request is refused for them — which is what Art. 17(3)(e) GDPR provides for.</source>
        <translation>Une conservation gèle les messages qu’elle couvre. Tant qu’elle est active, ils ne peuvent pas être éliminés à la fin de leur durée de conservation, et une demande d’effacement est refusée pour eux — ce que prévoit l’art. 17, par. 3, let. e du RGPD.</translation>
    </message>
    <message>
        <source>What a hold covers</source>
        <translation>Ce que couvre une conservation</translation>
    </message>
    <message>
        <source>People</source>
        <translation>Personnes</translation>
    </message>
    <message>
        <source>every message to, from or copying the addresses you name — a person usually has more than one</source>
        <translation>chaque message vers, depuis ou en copie des adresses indiquées — une personne en a généralement plusieurs</translation>
    </message>
    <message>
        <source>everything filed in the mailboxes you choose</source>
        <translation>tout ce qui est classé dans les boîtes choisies</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Mots</translation>
    </message>
    <message>
        <source>messages mentioning the terms you give</source>
        <translation>les messages mentionnant les termes indiqués</translation>
    </message>
    <message>
        <source>Named messages</source>
        <translation>Messages désignés</translation>
    </message>
    <message>
        <source>specific messages, pinned individually</source>
        <translation>des messages précis, épinglés un à un</translation>
    </message>
    <message>
        <source>Give more than one kind and they narrow each other: these people, in this mailbox, about this matter.</source>
        <translation>Plusieurs types ensemble se restreignent : ces personnes, dans cette boîte, à propos de cette affaire.</translation>
    </message>
    <message>
        <source>A hold is recorded in the audit chain when it is placed and again when it is released, with who placed it and why. Its criteria are recorded too, so it comes back unchanged if the catalog is ever rebuilt.</source>
        <translation>Une conservation est enregistrée dans la chaîne d’audit lorsqu’elle est placée et à nouveau lorsqu’elle est levée, avec qui l’a placée et pourquoi. Ses critères sont aussi enregistrés, elle revient donc inchangée si le catalogue est un jour reconstruit.</translation>
    </message>
    <message>
        <source>Place a Hold…</source>
        <translation>Placer une conservation…</translation>
    </message>
    <message>
        <source>Release</source>
        <translation>Lever</translation>
    </message>
    <message>
        <source>released %1</source>
        <translation>levée le %1</translation>
    </message>
    <message>
        <source>Custodian %1 · placed %2</source>
        <translation>Dépositaire %1 · placée le %2</translation>
    </message>
    <message>
        <source>Release “%1”</source>
        <translation>Lever « %1 »</translation>
    </message>
    <message>
        <source>Releasing a hold is recorded in the audit chain. Messages it covered fall back under the normal retention schedule.</source>
        <translation>La levée d’une conservation est enregistrée dans la chaîne d’audit. Les messages couverts retombent sous le calendrier de conservation normal.</translation>
    </message>
    <message>
        <source>Matter closed, settlement signed, …</source>
        <translation>Affaire close, transaction signée, …</translation>
    </message>
    <message>
        <source>Edit Policy…</source>
        <translation>Modifier la politique…</translation>
    </message>
    <message>
        <source>Dispose Reviewed Messages…</source>
        <translation>Éliminer les messages examinés…</translation>
    </message>
    <message>
        <source>Disposal is off — this archive never deletes</source>
        <translation>L’élimination est désactivée — cette archive ne supprime jamais</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages have passed their retention period</source>
        <translation>
            <numerusform>%1 message a dépassé sa durée de conservation</numerusform>
            <numerusform>%1 messages ont dépassé leur durée de conservation</numerusform>
        </translation>
    </message>
    <message>
        <source>Checked at %1</source>
        <translation>Vérifié à %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>Past their retention period</source>
        <translation>Durée de conservation dépassée</translation>
    </message>
    <message>
        <source>Past their period, not held</source>
        <translation>Durée dépassée, non retenus</translation>
    </message>
    <message>
        <source>Held back by a legal hold</source>
        <translation>Retenus par une conservation légale</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Vérifié</translation>
    </message>
    <message>
        <source>Past its period — showing %1 of %2</source>
        <translation>Durée dépassée — %1 sur %2 affichés</translation>
    </message>
    <message>
        <source>Past its period</source>
        <translation>Durée dépassée</translation>
    </message>
    <message>
        <source>%1 · sent %2 · %3</source>
        <translation>%1 · envoyé %2 · %3</translation>
    </message>
    <message>
        <source>expired %1</source>
        <translation>échu le %1</translation>
    </message>
    <message>
        <source>Kept under a legal hold</source>
        <translation>Conservés sous conservation légale</translation>
    </message>
    <message>
        <source>Working out what has passed its statutory retention…</source>
        <translation>Recherche de ce qui a dépassé sa durée légale de conservation…</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Check the Sign-In</source>
        <translation>Vérifier la connexion</translation>
    </message>
    <message>
        <source>Continue Anyway</source>
        <translation>Continuer quand même</translation>
    </message>
    <message>
        <source>Start Sync</source>
        <translation>Lancer la synchronisation</translation>
    </message>
    <message>
        <source>Add Without Collecting</source>
        <translation>Ajouter sans relever</translation>
    </message>
    <message>
        <source>IMAP account</source>
        <translation>Compte IMAP</translation>
    </message>
    <message>
        <source>%@ did not say which mailbox this is.</source>
        <translation>%@ n’a pas indiqué de quelle boîte aux lettres il s’agit.</translation>
    </message>
    <message>
        <source>The sign-in could not be used.</source>
        <translation>La connexion n’a pas pu être utilisée.</translation>
    </message>
    <message>
        <source>%@ mailboxes, %@ messages.</source>
        <translation>%@ boîtes aux lettres, %@ messages.</translation>
    </message>
    <message>
        <source>Hello

I would like to archive my mailbox with Vellumbox. The application has to be approved once for our organisation before anyone can sign in.

Please open this link and approve it:

</source>
        <translation>Bonjour

Je souhaite archiver ma boîte aux lettres avec Vellumbox. L’application doit être approuvée une fois pour notre organisation avant que quiconque puisse se connecter.

Veuillez ouvrir ce lien et l’approuver :

</translation>
    </message>
    <message>
        <source>

Vellumbox reads mailboxes and never writes to them. Microsoft offers no read-only permission for IMAP, which is why the approval screen mentions write access.

More about the application: </source>
        <translation>

Vellumbox lit les boîtes aux lettres et n’y écrit jamais. Microsoft ne propose pas d’autorisation en lecture seule pour IMAP ; c’est pourquoi l’écran d’approbation mentionne un accès en écriture.

En savoir plus sur l’application : </translation>
    </message>
    <message>
        <source>Approval for Vellumbox</source>
        <translation>Approbation de Vellumbox</translation>
    </message>
    <message>
        <source>Sign-in</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Sync IMAP Account</source>
        <translation>Synchroniser un compte IMAP</translation>
    </message>
    <message>
        <source>Messages are downloaded and archived. Nothing on the server changes: the mailbox is opened with EXAMINE, bodies are fetched with BODY.PEEK so no message is marked as read, and the connection refuses to send any command that would modify a mailbox.</source>
        <translation>Les messages sont téléchargés et archivés. Rien ne change sur le serveur : la boîte aux lettres est ouverte avec EXAMINE, les contenus sont récupérés avec BODY.PEEK pour qu’aucun message ne soit marqué comme lu, et la connexion refuse d’envoyer toute commande qui modifierait une boîte aux lettres.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Tester la connexion</translation>
    </message>
    <message>
        <source>New account…</source>
        <translation>Nouveau compte…</translation>
    </message>
    <message>
        <source>Last synced %1 — only new messages will be fetched.</source>
        <translation>Dernière synchronisation %1 — seuls les nouveaux messages seront récupérés.</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>Adresse e-mail</translation>
    </message>
    <message>
        <source>Recognised from the address. Choose another if it is wrong.</source>
        <translation>Reconnu d’après l’adresse. Choisissez-en un autre si c’est faux.</translation>
    </message>
    <message>
        <source>Recognised from the MX records of %1 — the servers that receive its mail. Choose another if it is wrong.</source>
        <translation>Reconnu d’après les enregistrements MX de %1 — les serveurs qui reçoivent son courrier. Choisissez-en un autre si c’est faux.</translation>
    </message>
    <message>
        <source>Asking %1 who receives its mail…</source>
        <translation>On demande à %1 qui reçoit son courrier…</translation>
    </message>
    <message>
        <source>Sign in with a provider</source>
        <translation>Se connecter chez un fournisseur</translation>
    </message>
    <message>
        <source>Signed in to %1 as %2</source>
        <translation>Connecté à %1 en tant que %2</translation>
    </message>
    <message>
        <source>Collecting the mailbox %1 with this sign-in.</source>
        <translation>Cette connexion relève la boîte aux lettres %1.</translation>
    </message>
    <message>
        <source>The archive renews its own access, so scheduled collection keeps working.</source>
        <translation>L’archive renouvelle elle-même son accès, la relève planifiée continue donc de fonctionner.</translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation>Se déconnecter</translation>
    </message>
    <message>
        <source>A free Outlook.com mailbox answers IMAP only once it is switched on, under Settings, Mail, Forwarding and IMAP. The mailbox works in a browser either way, so this is easy to miss.</source>
        <translation>Une boîte Outlook.com gratuite ne répond en IMAP qu’une fois celui-ci activé, sous Paramètres, Courrier, Transfert et IMAP. La boîte fonctionne dans un navigateur dans tous les cas, il est donc facile de l’oublier.</translation>
    </message>
    <message>
        <source>Signed in to %1, but it did not say which mailbox</source>
        <translation>Connecté à %1, mais sans indication de la boîte aux lettres</translation>
    </message>
    <message>
        <source>Type the address below. The sign-in already made is kept and used for it.</source>
        <translation>Saisissez l’adresse ci-dessous. La connexion déjà effectuée est conservée et utilisée pour elle.</translation>
    </message>
    <message>
        <source>Sign in with %1</source>
        <translation>Se connecter avec %1</translation>
    </message>
    <message>
        <source>Connects %1. The sign-in happens on %2&apos;s own page — this app never sees the password, and the connection survives a password change.</source>
        <translation>Connecte %1. La connexion se fait sur la page de %2 — cette app ne voit jamais le mot de passe, et la connexion survit à un changement de mot de passe.</translation>
    </message>
    <message>
        <source>Sign In…</source>
        <translation>Se connecter…</translation>
    </message>
    <message>
        <source>A work or school account usually has to be approved once</source>
        <translation>Un compte professionnel ou scolaire doit généralement être approuvé une fois</translation>
    </message>
    <message>
        <source>Most %1 organisations do not let one person grant mailbox access for themselves. An administrator approves Vellumbox once and it then works for everybody. A personal account needs none of this.</source>
        <translation>La plupart des organisations %1 ne laissent pas une personne s’accorder elle-même l’accès à sa boîte aux lettres. Un administrateur approuve Vellumbox une fois, et cela fonctionne ensuite pour tout le monde. Un compte personnel n’a besoin de rien de tout cela.</translation>
    </message>
    <message>
        <source>Open the Approval Page…</source>
        <translation>Ouvrir la page d’approbation…</translation>
    </message>
    <message>
        <source>What an Administrator Has to Do…</source>
        <translation>Ce qu’un administrateur doit faire…</translation>
    </message>
    <message>
        <source>Your organisation has to approve Vellumbox once</source>
        <translation>Votre organisation doit approuver Vellumbox une fois</translation>
    </message>
    <message>
        <source>%1 does not let one person grant mailbox access for themselves. An administrator opens the link below and approves it once, for everybody. After that this sign-in works normally.</source>
        <translation>%1 ne laisse pas une personne s’accorder elle-même l’accès à sa boîte aux lettres. Un administrateur ouvre le lien ci-dessous et l’approuve une fois, pour tout le monde. Ensuite, cette connexion fonctionne normalement.</translation>
    </message>
    <message>
        <source>Email the Administrator…</source>
        <translation>Écrire à l’administrateur…</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Copié</translation>
    </message>
    <message>
        <source>Copy Link</source>
        <translation>Copier le lien</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Ouvrir le lien</translation>
    </message>
    <message>
        <source>Open Myself</source>
        <translation>Ouvrir moi-même</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>The link ends on a page that fails to load. The approval is recorded before that happens.</source>
        <translation>Le lien aboutit à une page qui ne se charge pas. L’approbation est enregistrée avant.</translation>
    </message>
    <message>
        <source>Credentials</source>
        <translation>Identifiants</translation>
    </message>
    <message>
        <source>Signed in with %1 — there is no password to enter. The connection uses a token the archive renews itself.</source>
        <translation>Connecté avec %1 — il n’y a pas de mot de passe à saisir. La connexion utilise un jeton que l’archive renouvelle elle-même.</translation>
    </message>
    <message>
        <source>No password is entered here. %1 refuses one for IMAP whatever it is.</source>
        <translation>Aucun mot de passe n’est saisi ici. %1 en refuse tout pour IMAP, quel qu’il soit.</translation>
    </message>
    <message>
        <source>Enter a server and password myself…</source>
        <translation>Saisir moi-même un serveur et un mot de passe…</translation>
    </message>
    <message>
        <source>Without TLS your password and mail travel in the clear. Use port 993 unless this is a local test server.</source>
        <translation>Sans TLS, votre mot de passe et votre courrier circulent en clair. Utilisez le port 993, sauf pour un serveur de test local.</translation>
    </message>
    <message>
        <source>%1 does not accept your account password here</source>
        <translation>%1 n’accepte pas ici le mot de passe de votre compte</translation>
    </message>
    <message>
        <source>Create an app password for Vellumbox and enter that below. Your account password will be refused however correct it is.</source>
        <translation>Créez un mot de passe d’application pour Vellumbox et saisissez-le ci-dessous. Le mot de passe de votre compte sera refusé, aussi correct soit-il.</translation>
    </message>
    <message>
        <source>%1 has no IMAP server to connect to</source>
        <translation>%1 n’a pas de serveur IMAP auquel se connecter</translation>
    </message>
    <message>
        <source>Mail is encrypted on %1&apos;s own machines, so it is handed to other programs only through their Bridge — a program running on this computer, on a paid plan. Install and start it, then enter the server, port and password Bridge itself shows.</source>
        <translation>Le courrier est chiffré sur les machines de %1 ; il n’est remis à d’autres programmes que par leur Bridge — un programme qui tourne sur cet ordinateur, avec un abonnement payant. Installez-le et lancez-le, puis saisissez le serveur, le port et le mot de passe que Bridge affiche.</translation>
    </message>
    <message>
        <source>%1 also signs in with the part before the @. Vellumbox tries %2 as well, so either form works here.</source>
        <translation>%1 accepte aussi la partie avant le @. Vellumbox essaie également %2, les deux formes fonctionnent donc ici.</translation>
    </message>
    <message>
        <source>Create an App Password…</source>
        <translation>Mot de passe d’application…</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Remember password in the login keyring</source>
        <translation>Mémoriser dans le trousseau de session</translation>
    </message>
    <message>
        <source>Sign in with %1 instead…</source>
        <translation>Se connecter plutôt avec %1…</translation>
    </message>
    <message>
        <source>The sign-in did not work.</source>
        <translation>La connexion n’a pas fonctionné.</translation>
    </message>
    <message>
        <source>The account can still be saved — for a server that is down, or an approval still to come. Nothing will be collected until the sign-in works, and no mailboxes can be listed until then. The connection can be corrected later in Accounts.</source>
        <translation>Le compte peut quand même être enregistré — pour un serveur en panne ou une approbation encore à venir. Rien ne sera relevé tant que la connexion ne fonctionne pas, et aucune boîte aux lettres ne peut être listée d’ici là. La connexion peut être corrigée plus tard dans Comptes.</translation>
    </message>
    <message>
        <source>Test the connection to pick mailboxes from a list.</source>
        <translation>Testez la connexion pour choisir les boîtes aux lettres dans une liste.</translation>
    </message>
    <message>
        <source>comma separated, blank for all</source>
        <translation>séparées par des virgules, vide pour toutes</translation>
    </message>
    <message>
        <source>Skip mailboxes containing</source>
        <translation>Ignorer les boîtes contenant</translation>
    </message>
    <message>
        <source>Date range</source>
        <translation>Période</translation>
    </message>
    <message>
        <source>Only messages sent after</source>
        <translation>Uniquement les messages envoyés après</translation>
    </message>
    <message>
        <source>After</source>
        <translation>Après</translation>
    </message>
    <message>
        <source>Only messages sent before</source>
        <translation>Uniquement les messages envoyés avant</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Avant</translation>
    </message>
    <message>
        <source>The start date is not before the end date, so nothing would match.</source>
        <translation>La date de début n’est pas antérieure à la date de fin : rien ne correspondrait.</translation>
    </message>
    <message>
        <source>A date range also switches off move detection: a sync that only sees part of a mailbox cannot tell what has left it.</source>
        <translation>Une période désactive aussi la détection des déplacements : une synchronisation qui ne voit qu’une partie d’une boîte ne peut pas savoir ce qui l’a quittée.</translation>
    </message>
    <message>
        <source>Tick at least one mailbox: without one there is nothing to collect.</source>
        <translation>Cochez au moins une boîte aux lettres : sans elle, il n’y a rien à relever.</translation>
    </message>
    <message>
        <source>Every mailbox is collected, including Junk and Trash — a genuine message that landed in Junk is exactly the one an archive must not quietly skip. Mailboxes made later are collected too, for as long as all of them are ticked.</source>
        <translation>Toutes les boîtes sont relevées, y compris Indésirables et Corbeille — un vrai message tombé dans les indésirables est justement celui qu’une archive ne doit pas ignorer en silence. Les boîtes créées plus tard sont aussi relevées, tant que toutes sont cochées.</translation>
    </message>
    <message>
        <source>Only the ticked mailboxes are collected. A mailbox made later is not among them: tick all of them to have whatever the account gains from now on collected as well.</source>
        <translation>Seules les boîtes cochées sont relevées. Une boîte créée plus tard n’en fait pas partie : cochez-les toutes pour relever aussi tout ce que le compte gagnera désormais.</translation>
    </message>
    <message>
        <source>Signing in to %1…</source>
        <translation>Connexion à %1…</translation>
    </message>
    <message>
        <source>Checks the password and lists the mailboxes. Changes nothing.</source>
        <translation>Vérifie le mot de passe et liste les boîtes aux lettres. Ne change rien.</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>1er</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>%1e</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>%1e</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>%1e</translation>
    </message>
    <message>
        <source>%1th</source>
        <translation>%1e</translation>
    </message>
    <message>
        <source>the 1st</source>
        <translation>le 1er</translation>
    </message>
    <message>
        <source>the %1st</source>
        <translation>le %1</translation>
    </message>
    <message>
        <source>the %1nd</source>
        <translation>le %1</translation>
    </message>
    <message>
        <source>the %1rd</source>
        <translation>le %1</translation>
    </message>
    <message>
        <source>the %1th</source>
        <translation>le %1</translation>
    </message>
    <message>
        <source>the last %1</source>
        <translation>dernier %1</translation>
    </message>
    <message>
        <source>the %1 %2 from the end</source>
        <translation>%1 %2 en partant de la fin</translation>
    </message>
    <message>
        <source>the %1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>the last day</source>
        <translation>le dernier jour</translation>
    </message>
    <message>
        <source>last day</source>
        <translation>dernier jour</translation>
    </message>
    <message>
        <source>the %1 day from the end</source>
        <translation>le %1 jour en partant de la fin</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(inconnu)</translation>
    </message>
    <message>
        <source>(untitled event)</source>
        <translation>(événement sans titre)</translation>
    </message>
    <message>
        <source>Tentative</source>
        <translation>Provisoire</translation>
    </message>
    <message>
        <source>Invitation</source>
        <translation>Invitation</translation>
    </message>
    <message>
        <source>Cancellation</source>
        <translation>Annulation</translation>
    </message>
    <message>
        <source>Reply to an invitation</source>
        <translation>Réponse à une invitation</translation>
    </message>
    <message>
        <source>Counter-proposal</source>
        <translation>Contre-proposition</translation>
    </message>
    <message>
        <source>Published event</source>
        <translation>Événement publié</translation>
    </message>
    <message>
        <source>Accepted</source>
        <translation>Accepté</translation>
    </message>
    <message>
        <source>Declined</source>
        <translation>Refusé</translation>
    </message>
    <message>
        <source>No reply yet</source>
        <translation>Pas encore de réponse</translation>
    </message>
    <message>
        <source>Delegated</source>
        <translation>Délégué</translation>
    </message>
    <message>
        <source>Chair</source>
        <translation>Présidence</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Facultatif</translation>
    </message>
    <message>
        <source>For information</source>
        <translation>Pour information</translation>
    </message>
    <message>
        <source>at %1</source>
        <translation>le %1</translation>
    </message>
    <message>
        <source>at the start</source>
        <translation>au début</translation>
    </message>
    <message>
        <source>1 day before</source>
        <translation>1 jour avant</translation>
    </message>
    <message>
        <source>%1 day(s) before</source>
        <translation>%1 jour(s) avant</translation>
    </message>
    <message>
        <source>%1 day(s) after</source>
        <translation>%1 jour(s) après</translation>
    </message>
    <message>
        <source>%1 hour(s) before</source>
        <translation>%1 heure(s) avant</translation>
    </message>
    <message>
        <source>%1 hour(s) after</source>
        <translation>%1 heure(s) après</translation>
    </message>
    <message>
        <source>%1 minute(s) before</source>
        <translation>%1 minute(s) avant</translation>
    </message>
    <message>
        <source>%1 minute(s) after</source>
        <translation>%1 minute(s) après</translation>
    </message>
    <message>
        <source>%1 days before</source>
        <translation>%1 jours avant</translation>
    </message>
    <message>
        <source>1 day after</source>
        <translation>1 jour après</translation>
    </message>
    <message>
        <source>%1 days after</source>
        <translation>%1 jours après</translation>
    </message>
    <message>
        <source>1 hour before</source>
        <translation>1 heure avant</translation>
    </message>
    <message>
        <source>%1 hours before</source>
        <translation>%1 heures avant</translation>
    </message>
    <message>
        <source>1 hour after</source>
        <translation>1 heure après</translation>
    </message>
    <message>
        <source>%1 hours after</source>
        <translation>%1 heures après</translation>
    </message>
    <message>
        <source>1 minute before</source>
        <translation>1 minute avant</translation>
    </message>
    <message>
        <source>%1 minutes before</source>
        <translation>%1 minutes avant</translation>
    </message>
    <message>
        <source>1 minute after</source>
        <translation>1 minute après</translation>
    </message>
    <message>
        <source>%1 minutes after</source>
        <translation>%1 minutes après</translation>
    </message>
    <message>
        <source>Sound alert</source>
        <translation>Alerte sonore</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Son</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>E-mail alert</source>
        <translation>Alerte par e-mail</translation>
    </message>
    <message>
        <source>Every second</source>
        <translation>Chaque seconde</translation>
    </message>
    <message>
        <source>Every %1 seconds</source>
        <translation>Toutes les %1 secondes</translation>
    </message>
    <message>
        <source>Every %1</source>
        <translation>Chaque %1</translation>
    </message>
    <message>
        <source>Every %1 %2</source>
        <translation>Tous les %1 %2</translation>
    </message>
    <message>
        <source>Every minute</source>
        <translation>Chaque minute</translation>
    </message>
    <message>
        <source>Every %1 minutes</source>
        <translation>Toutes les %1 minutes</translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation>Chaque heure</translation>
    </message>
    <message>
        <source>Every %1 hours</source>
        <translation>Toutes les %1 heures</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Chaque jour</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>Tous les %1 jours</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Chaque semaine</translation>
    </message>
    <message>
        <source>Every %1 weeks</source>
        <translation>Toutes les %1 semaines</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Chaque mois</translation>
    </message>
    <message>
        <source>Every %1 months</source>
        <translation>Tous les %1 mois</translation>
    </message>
    <message>
        <source>Every year</source>
        <translation>Chaque année</translation>
    </message>
    <message>
        <source>Every %1 years</source>
        <translation>Tous les %1 ans</translation>
    </message>
    <message>
        <source>Frequency: %1</source>
        <translation>Fréquence : %1</translation>
    </message>
    <message>
        <source>Frequency: %1, interval %2</source>
        <translation>Fréquence : %1, intervalle %2</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>le %1</translation>
    </message>
    <message>
        <source>on %1 of the month</source>
        <translation>%1 du mois</translation>
    </message>
    <message>
        <source>on the %1</source>
        <translation>le %1</translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>en %1</translation>
    </message>
    <message>
        <source>once</source>
        <translation>une fois</translation>
    </message>
    <message>
        <source>1 time</source>
        <translation>1 fois</translation>
    </message>
    <message>
        <source>%1 times</source>
        <translation>%1 fois</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>jusqu’au %1</translation>
    </message>
    <message>
        <source>Fast — quickest to collect</source>
        <translation>Rapide — la collecte la plus rapide</translation>
    </message>
    <message>
        <source>Balanced — default, and quick to read</source>
        <translation>Équilibrée — par défaut, et rapide à lire</translation>
    </message>
    <message>
        <source>Smallest — for archives kept rather than read</source>
        <translation>La plus compacte — pour les archives conservées plutôt que lues</translation>
    </message>
    <message>
        <source>One codec, no comparison. Collecting is as quick as the connection allows and the archive is a few per cent larger than it need be.</source>
        <translation>Un seul codec, sans comparaison. La collecte va aussi vite que la connexion le permet et l’archive est de quelques pour cent plus grande que nécessaire.</translation>
    </message>
    <message>
        <source>Tries a second codec on records large enough for it to matter, and reads as fast as Fast does. Right for a mailbox somebody still works in.</source>
        <translation>Essaie un second codec sur les enregistrements assez grands pour que cela compte, et se lit aussi vite que « Rapide ». Convient à une boîte aux lettres dans laquelle quelqu’un travaille encore.</translation>
    </message>
    <message>
        <source>Compresses messages together rather than one at a time, in blocks of four megabytes, with LZMA — the algorithm behind xz. Mail repeats itself between messages far more than within one, and a message compressed on its own cannot use any of that: measured over a mail-shaped corpus this reaches a fifth of the original where one record per message reaches a bit under a third. The cost is paid on reading: opening a message decompresses its whole block, about a tenth of a second, for as long as the archive exists. Right for a mailbox archived because it must be and opened once a decade; wrong for one in daily use. An archive that offers erasure under GDPR Art. 17 keeps one record per message whatever this says, because a key can only be destroyed for a message that was stored on its own.</source>
        <translation>Compresse les messages ensemble plutôt qu’un par un, par blocs de quatre mégaoctets, avec LZMA — l’algorithme de xz. Le courrier se répète bien plus d’un message à l’autre qu’à l’intérieur d’un seul, et un message compressé seul n’en profite pas : mesuré sur un corpus de courrier, on atteint un cinquième de l’original là où un enregistrement par message atteint un peu moins d’un tiers. Le prix se paie à la lecture : ouvrir un message décompresse tout son bloc, environ un dixième de seconde, aussi longtemps que l’archive existe. Convient à une boîte archivée parce qu’il le faut et ouverte une fois par décennie ; pas à une boîte utilisée tous les jours. Une archive qui permet l’effacement selon l’art. 17 RGPD garde un enregistrement par message quoi qu’il en soit, car une clé ne peut être détruite que pour un message stocké seul.</translation>
    </message>
    <message>
        <source>Selective erasure of personal data must remain possible without destroying the integrity of the remaining record set.</source>
        <translation>L’effacement sélectif de données personnelles doit rester possible sans détruire l’intégrité du reste des enregistrements.</translation>
    </message>
    <message>
        <source>WORM storage, duplicate copy stored separately, downloadable index, and access for the designated examining authority.</source>
        <translation>Stockage WORM, copie en double conservée séparément, index téléchargeable et accès pour l’autorité de contrôle désignée.</translation>
    </message>
    <message>
        <source>Business correspondence</source>
        <translation>Correspondance commerciale</translation>
    </message>
    <message>
        <source>Accounting voucher</source>
        <translation>Pièce comptable</translation>
    </message>
    <message>
        <source>Personnel record</source>
        <translation>Dossier du personnel</translation>
    </message>
    <message>
        <source>Transient / no statutory duty</source>
        <translation>Éphémère / aucune obligation légale</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>pack %@ of %@ — %@, %@</source>
        <translation>paquet %1$@ sur %2$@ — %3$@, %4$@</translation>
    </message>
    <message>
        <source>Rebuilt: %@, %@ and %@ restored</source>
        <translation>Reconstruit : %1$@, %2$@ et %3$@ rétablis</translation>
    </message>
    <message>
        <source>Key store backup merged: %@ added, none replaced</source>
        <translation>Sauvegarde du magasin de clés fusionnée : %@ ajoutée(s), aucune remplacée</translation>
    </message>
    <message>
        <source>Key store backup merged: %@ added, none replaced; %@ can be read again</source>
        <translation>Sauvegarde du magasin de clés fusionnée : %1$@ ajoutée(s), aucune remplacée ; %2$@ de nouveau lisible(s)</translation>
    </message>
    <message>
        <source>Rebuilt: %@, %@ and %@ restored, %@ skipped</source>
        <translation>Reconstruit : %1$@, %2$@ et %3$@ rétablis, %4$@ ignorés</translation>
    </message>
    <message>
        <source>%@ kept that only journal entries set aside would let go</source>
        <translation>%@ conservés que seules des entrées du journal mises de côté laisseraient partir</translation>
    </message>
    <message numerus="yes">
        <source>%@ legal holds</source>
        <translation>
            <numerusform>%@ conservation légale</numerusform>
            <numerusform>%@ conservations légales</numerusform>
        </translation>
    </message>
    <message>
        <source>No keyring keys found for this archive — it already carries its own.</source>
        <translation>Aucune clé du trousseau trouvée pour cette archive — elle porte déjà les siennes.</translation>
    </message>
    <message>
        <source>Adopted the %@ key into the archive; the keyring is no longer needed.</source>
        <translation>Clé « %@ » reprise dans l’archive ; le trousseau n’est plus nécessaire.</translation>
    </message>
    <message>
        <source>Adopted the %@ keys into the archive; the keyring is no longer needed.</source>
        <translation>Clés « %@ » reprises dans l’archive ; le trousseau n’est plus nécessaire.</translation>
    </message>
    <message numerus="yes">
        <source>%1 messages involving %2</source>
        <translation>
            <numerusform>%1 message impliquant %2</numerusform>
            <numerusform>%1 messages impliquant %2</numerusform>
        </translation>
    </message>
    <message>
        <source>%@+ messages</source>
        <translation>%@+ messages</translation>
    </message>
    <message>
        <source>from them</source>
        <translation>de leur part</translation>
    </message>
    <message>
        <source>to them</source>
        <translation>à eux</translation>
    </message>
    <message>
        <source>with files</source>
        <translation>avec fichiers</translation>
    </message>
    <message>
        <source>total size</source>
        <translation>taille totale</translation>
    </message>
    <message>
        <source>period</source>
        <translation>période</translation>
    </message>
    <message>
        <source>can be erased</source>
        <translation>peuvent être effacés</translation>
    </message>
    <message>
        <source>under legal hold</source>
        <translation>sous conservation légale</translation>
    </message>
    <message>
        <source>Some may be held back only because a legal hold selects by words that the search index cannot find in every message yet. Rebuild the search index (Archive ▸ Rebuild Search Index), then review again.</source>
        <translation>Certains ne sont peut-être retenus que parce qu’une conservation légale sélectionne par des mots que l’index de recherche ne trouve pas encore dans chaque message. Reconstruisez l’index de recherche (Archive ▸ Reconstruire l’index de recherche), puis examinez de nouveau.</translation>
    </message>
    <message>
        <source>already erased</source>
        <translation>déjà effacés</translation>
    </message>
    <message>
        <source>Choose File…</source>
        <translation>Choisir un fichier…</translation>
    </message>
    <message>
        <source>Choose Folder…</source>
        <translation>Choisir un dossier…</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>À :</translation>
    </message>
    <message>
        <source>Cc:</source>
        <translation>Cc :</translation>
    </message>
    <message>
        <source>Bcc:</source>
        <translation>Cci :</translation>
    </message>
    <message>
        <source>A launch with nothing to open puts the last archive you used into the empty window instead of leaving it empty.</source>
        <translation>Un lancement sans rien à ouvrir place la dernière archive utilisée dans la fenêtre vide au lieu de la laisser vide.</translation>
    </message>
    <message>
        <source>Signing in with Google and Microsoft</source>
        <translation>Connexion avec Google et Microsoft</translation>
    </message>
    <message>
        <source>Google client ID</source>
        <translation>ID client Google</translation>
    </message>
    <message>
        <source>Microsoft client ID</source>
        <translation>ID client Microsoft</translation>
    </message>
    <message>
        <source>Signing in to Gmail or Outlook.com in the browser needs a client ID that you register for this program with Google or Microsoft; the help article on signing in to Gmail says how. Without one, such accounts sign in with an app password.</source>
        <translation>La connexion à Gmail ou Outlook.com dans le navigateur demande un identifiant client que vous enregistrez pour ce programme auprès de Google ou de Microsoft ; l’article d’aide sur la connexion à Gmail explique comment. Sans lui, ces comptes se connectent avec un mot de passe d’application.</translation>
    </message>
    <message>
        <source>Signing in to %1 in the browser needs a client ID registered with %2, and none is set. Enter it in Settings under Sync, or use an app password with the fields below.</source>
        <translation>La connexion à %1 dans le navigateur demande un identifiant client enregistré auprès de %2, et aucun n’est saisi. Saisissez-le dans les Réglages, onglet Synchronisation, ou utilisez un mot de passe d’application avec les champs ci-dessous.</translation>
    </message>
    <message>
        <source>How to Register a Client ID…</source>
        <translation>Comment enregistrer un identifiant client…</translation>
    </message>
    <message>
        <source>%1 stored from %2 of mail — %3 of the original size, %4× smaller</source>
        <translation>%1 stockés pour %2 de courrier — %3 de la taille d’origine, %4× plus petit</translation>
    </message>
    <message>
        <source>not recorded in the archive&apos;s journal: the archive is open read-only</source>
        <translation>non consigné dans le journal de l’archive : l’archive est ouverte en lecture seule</translation>
    </message>
    <message numerus="yes">
        <source>Export stopped after %@ messages — what was written is in %@</source>
        <translation>
            <numerusform>Exportation arrêtée après %@ message — ce qui a été écrit se trouve dans %@</numerusform>
            <numerusform>Exportation arrêtée après %@ messages — ce qui a été écrit se trouve dans %@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ attachments embedded</source>
        <translation>
            <numerusform>%@ pièce jointe incorporée</numerusform>
            <numerusform>%@ pièces jointes incorporées</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ PDFs written without their attachments: they could not be embedded</source>
        <translation>
            <numerusform>%@ PDF écrit sans ses pièces jointes : elles n’ont pas pu être incorporées</numerusform>
            <numerusform>%@ PDF écrits sans leurs pièces jointes : elles n’ont pas pu être incorporées</numerusform>
        </translation>
    </message>
    <message>
        <source> — some bodies are only in the .eml files, raise the inline budget to include them</source>
        <translation> — certains corps ne figurent que dans les fichiers .eml ; augmentez le budget intégré pour les inclure</translation>
    </message>
    <message>
        <source>%@ is %@ (%@ of the folder)</source>
        <translation>%@ fait %@ (%@ du dossier)</translation>
    </message>
    <message>
        <source>%@ — waiting for the running import</source>
        <translation>%@ — en attente de l’importation en cours</translation>
    </message>
    <message>
        <source>Erasing message %@…</source>
        <translation>Effacement du message %@…</translation>
    </message>
    <message>
        <source>Writing the dropped files: %@ of %@ — Esc stops the drop</source>
        <translation>Écriture des fichiers déposés : %@ sur %@ — Échap annule le dépôt</translation>
    </message>
    <message>
        <source>Saving the note…</source>
        <translation>Enregistrement de la note…</translation>
    </message>
    <message>
        <source>Saving the account…</source>
        <translation>Enregistrement du compte…</translation>
    </message>
    <message>
        <source>Search index rebuild cancelled — searches find only the messages indexed so far until it is rebuilt</source>
        <translation>Reconstruction de l’index de recherche annulée — les recherches ne trouvent que les messages déjà indexés jusqu’à sa reconstruction</translation>
    </message>
    <message>
        <source>The search index could not be completed: searches may miss messages until it is rebuilt</source>
        <translation>L’index de recherche n’a pas pu être complété : les recherches peuvent manquer des messages jusqu’à sa reconstruction</translation>
    </message>
    <message>
        <source>Stop rebuilding the search index?</source>
        <translation>Arrêter la reconstruction de l’index de recherche ?</translation>
    </message>
    <message>
        <source>Closing the window stops the rebuild of the search index. Until it is rebuilt, searches find only the messages indexed so far; the archive says so when it is opened next.</source>
        <translation>Fermer la fenêtre arrête la reconstruction de l’index de recherche. Jusqu’à sa reconstruction, les recherches ne trouvent que les messages indexés jusqu’ici ; l’archive le signale à sa prochaine ouverture.</translation>
    </message>
    <message>
        <source>Sealing the chain…</source>
        <translation>Scellement de la chaîne…</translation>
    </message>
    <message>
        <source>Looking for keys in the keyring…</source>
        <translation>Recherche de clés dans le trousseau…</translation>
    </message>
    <message>
        <source>Changing the compression effort…</source>
        <translation>Modification de l’effort de compression…</translation>
    </message>
    <message>
        <source>Erasing the reviewed messages…</source>
        <translation>Effacement des messages examinés…</translation>
    </message>
    <message>
        <source>Placing hold &quot;%@&quot;…</source>
        <translation>Mise en place de la conservation « %@ »…</translation>
    </message>
    <message>
        <source>Hold &quot;%@&quot; was not placed</source>
        <translation>La conservation « %@ » n’a pas été posée</translation>
    </message>
    <message>
        <source>Releasing hold &quot;%@&quot;…</source>
        <translation>Levée de la conservation « %@ »…</translation>
    </message>
    <message>
        <source>Changing the retention policy…</source>
        <translation>Modification de la politique de conservation…</translation>
    </message>
    <message>
        <source>Disposing of the reviewed messages…</source>
        <translation>Élimination des messages examinés…</translation>
    </message>
    <message>
        <source>Recording the organisational facts…</source>
        <translation>Enregistrement des faits organisationnels…</translation>
    </message>
    <message>
        <source>The duplicate files could not be read</source>
        <translation>Les fichiers en double n’ont pas pu être lus</translation>
    </message>
    <message>
        <source>The senders could not be read: %1</source>
        <translation>Les expéditeurs n’ont pas pu être lus : %1</translation>
    </message>
    <message>
        <source>Rebuild Catalog</source>
        <translation>Reconstruire le catalogue</translation>
    </message>
    <message>
        <source>About the archive just opened</source>
        <translation>À propos de l’archive qui vient d’être ouverte</translation>
    </message>
    <message>
        <source>account</source>
        <translation>compte</translation>
    </message>
    <message>
        <source>action</source>
        <translation>action</translation>
    </message>
    <message>
        <source>attachments</source>
        <translation>pièces jointes</translation>
    </message>
    <message>
        <source>by</source>
        <translation>par</translation>
    </message>
    <message>
        <source>criteria</source>
        <translation>critères</translation>
    </message>
    <message>
        <source>custodian</source>
        <translation>responsable</translation>
    </message>
    <message>
        <source>definition</source>
        <translation>définition</translation>
    </message>
    <message>
        <source>duplicates</source>
        <translation>doublons</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échecs</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>dossier</translation>
    </message>
    <message>
        <source>mailbox</source>
        <translation>boîte aux lettres</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>note</source>
        <translation>note</translation>
    </message>
    <message>
        <source>participant</source>
        <translation>participant</translation>
    </message>
    <message>
        <source>reason</source>
        <translation>motif</translation>
    </message>
    <message>
        <source>rules</source>
        <translation>règles</translation>
    </message>
    <message>
        <source>source</source>
        <translation>source</translation>
    </message>
    <message>
        <source>stored</source>
        <translation>stockés</translation>
    </message>
    <message>
        <source>summary</source>
        <translation>résumé</translation>
    </message>
    <message>
        <source>Expired messages are listed so you can see what is past its period. Nothing is ever deleted, by this app or on a schedule.</source>
        <translation>Les messages échus sont listés pour que vous voyiez ce qui a dépassé sa durée. Rien n’est jamais supprimé, ni par cette application ni selon un calendrier.</translation>
    </message>
    <message>
        <source>Expired messages can be disposed of, but only by a person who reviews the list and types a confirmation. There is no scheduled or automatic disposal in any configuration.</source>
        <translation>Les messages échus peuvent être éliminés, mais seulement par une personne qui examine la liste et saisit une confirmation. Aucune configuration ne prévoit d’élimination planifiée ou automatique.</translation>
    </message>
    <message>
        <source>no longer in any mailbox on the server — kept here</source>
        <translation>n’est plus dans aucune boîte aux lettres du serveur — conservé ici</translation>
    </message>
    <message>
        <source>Under an active legal hold — erasure and retention disposal are blocked</source>
        <translation>Sous une conservation légale active — l’effacement et l’élimination en fin de conservation sont bloqués</translation>
    </message>
    <message>
        <source>This message was erased. Its content key has been destroyed; only metadata remains.</source>
        <translation>Ce message a été effacé. Sa clé de contenu a été détruite ; seules les métadonnées subsistent.</translation>
    </message>
    <message>
        <source>Stored whole, but %@ of its parts are not listed: the message has more parts, or parts nested more deeply, than the archive lists of one message, so their attachments are not listed or searched.</source>
        <translation>Enregistré en entier, mais %@ de ses parties ne sont pas listées : le message a plus de parties, ou des parties plus profondément imbriquées, que l&apos;archive n&apos;en liste pour un message, leurs pièces jointes ne sont donc ni listées ni recherchées.</translation>
    </message>
    <message>
        <source>Stored whole, but %@ of its addresses are not listed: the message has more than the archive lists of one message, so a search does not find them.</source>
        <translation>Enregistré en entier, mais %@ de ses adresses ne sont pas listées : le message en contient plus que l&apos;archive n&apos;en liste pour un message, une recherche ne les trouve donc pas.</translation>
    </message>
    <message>
        <source>Portable HTML — browsable and searchable anywhere</source>
        <translation>HTML portable — consultable et interrogeable partout</translation>
    </message>
    <message>
        <source>mbox (mboxrd) — one file per mailbox</source>
        <translation>mbox (mboxrd) — un fichier par boîte aux lettres</translation>
    </message>
    <message>
        <source>Maildir — one file per message, in cur/new/tmp</source>
        <translation>Maildir — un fichier par message, dans cur/new/tmp</translation>
    </message>
    <message>
        <source>Individual .eml files — one per message</source>
        <translation>Fichiers .eml individuels — un par message</translation>
    </message>
    <message>
        <source>PDF — one file per message, to read without a mail client</source>
        <translation>PDF — un fichier par message, lisible sans client de messagerie</translation>
    </message>
    <message>
        <source>A single index.html that reads and searches the whole export with no server and nothing installed, alongside the original .eml files and the attachments.</source>
        <translation>Un seul index.html qui permet de lire et d’interroger toute l’exportation sans serveur ni installation, accompagné des fichiers .eml d’origine et des pièces jointes.</translation>
    </message>
    <message>
        <source>The format Thunderbird, Apple Mail and most migration tools import. `From ` lines inside messages are quoted the mboxrd way, so nothing is corrupted by the concatenation.</source>
        <translation>Le format qu’importent Thunderbird, Apple Mail et la plupart des outils de migration. Les lignes `From ` à l’intérieur des messages sont protégées à la manière mboxrd, si bien que la concaténation n’altère rien.</translation>
    </message>
    <message>
        <source>One file per message in cur/new/tmp. What Dovecot and most Linux mail servers read directly.</source>
        <translation>Un fichier par message dans cur/new/tmp. Ce que Dovecot et la plupart des serveurs de messagerie Linux lisent directement.</translation>
    </message>
    <message>
        <source>One RFC 5322 file per message, opened by every mail client and by the file manager&apos;s preview. The plainest option, and the largest on disk.</source>
        <translation>Un fichier RFC 5322 par message, qu’ouvrent tous les clients de messagerie et l’aperçu du gestionnaire de fichiers. L’option la plus simple, et la plus volumineuse sur le disque.</translation>
    </message>
    <message>
        <source>One PDF per message, for the file that goes to somebody who will not open a mail client. Each page carries the archive it came from and the message&apos;s SHA-256, so the rendering can be tied back to the bytes — which the .eml export beside it holds.</source>
        <translation>Un PDF par message, pour le dossier destiné à quelqu’un qui n’ouvrira pas de client de messagerie. Chaque page indique l’archive d’origine et le SHA-256 du message, de sorte que le rendu peut être rattaché aux octets — que contient l’exportation .eml à côté.</translation>
    </message>
    <message numerus="yes">
        <source>%@ · %@ years %@</source>
        <translation>
            <numerusform>%1$@ · %2$@ an %3$@</numerusform>
            <numerusform>%1$@ · %2$@ ans %3$@</numerusform>
        </translation>
    </message>
    <message>
        <source>class</source>
        <translation>classe</translation>
    </message>
    <message>
        <source>origin</source>
        <translation>origine</translation>
    </message>
    <message>
        <source>size</source>
        <translation>taille</translation>
    </message>
    <message>
        <source>Creating %@</source>
        <translation>Création de %@</translation>
    </message>
    <message>
        <source>Opening %@</source>
        <translation>Ouverture de %@</translation>
    </message>
    <message>
        <source>added</source>
        <translation>ajoutés</translation>
    </message>
    <message>
        <source>adopted</source>
        <translation>adoptés</translation>
    </message>
    <message>
        <source>at</source>
        <translation>le</translation>
    </message>
    <message>
        <source>author</source>
        <translation>auteur</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>octets</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>chain</source>
        <translation>chaîne</translation>
    </message>
    <message>
        <source>checks</source>
        <translation>contrôles</translation>
    </message>
    <message>
        <source>classes</source>
        <translation>classes</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>codec</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>couleur</translation>
    </message>
    <message>
        <source>compression</source>
        <translation>compression</translation>
    </message>
    <message>
        <source>control</source>
        <translation>contrôle</translation>
    </message>
    <message>
        <source>deep</source>
        <translation>approfondi</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>supprimés</translation>
    </message>
    <message>
        <source>departed</source>
        <translation>partis</translation>
    </message>
    <message>
        <source>detail</source>
        <translation>détail</translation>
    </message>
    <message>
        <source>dictionary</source>
        <translation>dictionnaire</translation>
    </message>
    <message>
        <source>disposal</source>
        <translation>élimination</translation>
    </message>
    <message>
        <source>entries</source>
        <translation>entrées</translation>
    </message>
    <message>
        <source>error</source>
        <translation>erreur</translation>
    </message>
    <message>
        <source>estimated</source>
        <translation>estimés</translation>
    </message>
    <message>
        <source>evidence</source>
        <translation>preuves</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>included</source>
        <translation>inclus</translation>
    </message>
    <message>
        <source>headers only</source>
        <translation>en-têtes seulement</translation>
    </message>
    <message>
        <source>received</source>
        <translation>reçu</translation>
    </message>
    <message>
        <source>reconstructed</source>
        <translation>reconstitué</translation>
    </message>
    <message>
        <source>index rules changed</source>
        <translation>règles de l’index modifiées</translation>
    </message>
    <message>
        <source>no content key could be read from keys/content-keys.sqlite</source>
        <translation>aucune clé de contenu n’a pu être lue dans keys/content-keys.sqlite</translation>
    </message>
    <message>
        <source>released before it was carried over</source>
        <translation>levée avant d’être reprise</translation>
    </message>
    <message>
        <source>printed</source>
        <translation>imprimé</translation>
    </message>
    <message>
        <source>table</source>
        <translation>tableau</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>format</source>
        <translation>format</translation>
    </message>
    <message>
        <source>from</source>
        <translation>de</translation>
    </message>
    <message>
        <source>hits</source>
        <translation>résultats</translation>
    </message>
    <message>
        <source>server</source>
        <translation>serveur</translation>
    </message>
    <message>
        <source>identifier</source>
        <translation>identifiant</translation>
    </message>
    <message>
        <source>into</source>
        <translation>dans</translation>
    </message>
    <message>
        <source>item</source>
        <translation>élément</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>conservés</translation>
    </message>
    <message>
        <source>key</source>
        <translation>clé</translation>
    </message>
    <message>
        <source>language</source>
        <translation>langue</translation>
    </message>
    <message>
        <source>limit</source>
        <translation>limite</translation>
    </message>
    <message>
        <source>mailboxes</source>
        <translation>boîtes aux lettres</translation>
    </message>
    <message>
        <source>matches</source>
        <translation>correspondances</translation>
    </message>
    <message>
        <source>method</source>
        <translation>méthode</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>manquants</translation>
    </message>
    <message>
        <source>mode</source>
        <translation>mode</translation>
    </message>
    <message>
        <source>moved</source>
        <translation>déplacés</translation>
    </message>
    <message>
        <source>notes</source>
        <translation>notes</translation>
    </message>
    <message>
        <source>outstanding</source>
        <translation>en suspens</translation>
    </message>
    <message>
        <source>path</source>
        <translation>chemin</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>problème</translation>
    </message>
    <message>
        <source>procedure</source>
        <translation>procédure</translation>
    </message>
    <message>
        <source>regimes</source>
        <translation>régimes</translation>
    </message>
    <message>
        <source>reindexed</source>
        <translation>réindexés</translation>
    </message>
    <message>
        <source>repair</source>
        <translation>réparation</translation>
    </message>
    <message>
        <source>result</source>
        <translation>résultat</translation>
    </message>
    <message>
        <source>returned</source>
        <translation>renvoyés</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>lignes</translation>
    </message>
    <message>
        <source>rule</source>
        <translation>règle</translation>
    </message>
    <message>
        <source>run</source>
        <translation>exécution</translation>
    </message>
    <message>
        <source>schedule</source>
        <translation>planification</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>réglages</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>ignorés</translation>
    </message>
    <message>
        <source>statement</source>
        <translation>déclaration</translation>
    </message>
    <message>
        <source>subject</source>
        <translation>objet</translation>
    </message>
    <message>
        <source>tag</source>
        <translation>étiquette</translation>
    </message>
    <message>
        <source>tags</source>
        <translation>étiquettes</translation>
    </message>
    <message>
        <source>team</source>
        <translation>équipe</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titre</translation>
    </message>
    <message>
        <source>to</source>
        <translation>vers</translation>
    </message>
    <message>
        <source>viewer</source>
        <translation>visionneuse</translation>
    </message>
    <message>
        <source>was</source>
        <translation>était</translation>
    </message>
    <message>
        <source>why</source>
        <translation>motif</translation>
    </message>
    <message>
        <source>written</source>
        <translation>écrits</translation>
    </message>
    <message>
        <source>Immutability, proof of integrity and legibility over 10 years; storage on unalterable media or with equivalent technical protection (GeBüV Art. 9).</source>
        <translation>Inaltérabilité, preuve d’intégrité et lisibilité pendant 10 ans ; conservation sur des supports inaltérables ou avec une protection technique équivalente (OelDI art. 9).</translation>
    </message>
    <message>
        <source>Traceability, completeness, immutability and machine evaluability; procedural documentation required.</source>
        <translation>Traçabilité, exhaustivité, inaltérabilité et exploitabilité automatisée ; documentation de la procédure obligatoire.</translation>
    </message>
    <message>
        <source>Another provider</source>
        <translation>Autre fournisseur</translation>
    </message>
    <message>
        <source>Sign in on %@&apos;s own page. No password is entered here.</source>
        <translation>Connexion sur la page de %@. Aucun mot de passe n’est saisi ici.</translation>
    </message>
    <message>
        <source>Your ordinary mailbox password. The server is filled in below.</source>
        <translation>Le mot de passe habituel de votre boîte. Le serveur est déjà indiqué ci-dessous.</translation>
    </message>
    <message>
        <source>Needs a password made for this program. Your account password will be refused.</source>
        <translation>Nécessite un mot de passe créé pour ce programme. Le mot de passe de votre compte sera refusé.</translation>
    </message>
    <message>
        <source>Reached only through the program %@ provides for it, running on this computer.</source>
        <translation>Accessible uniquement par le programme que %@ fournit à cet effet, lancé sur cet ordinateur.</translation>
    </message>
    <message>
        <source>Enter the server, port and password from your provider.</source>
        <translation>Saisissez le serveur, le port et le mot de passe de votre fournisseur.</translation>
    </message>
    <message>
        <source>ZIP archive</source>
        <translation>Archive ZIP</translation>
    </message>
    <message>
        <source>TAR archive</source>
        <translation>Archive TAR</translation>
    </message>
    <message>
        <source>7-Zip archive</source>
        <translation>Archive 7-Zip</translation>
    </message>
    <message>
        <source>RAR archive</source>
        <translation>Archive RAR</translation>
    </message>
    <message>
        <source>Unrecognised container</source>
        <translation>Conteneur non reconnu</translation>
    </message>
    <message>
        <source>Unpacked from gzip.</source>
        <translation>Décompressé depuis gzip.</translation>
    </message>
    <message>
        <source>Unpacked from bzip2.</source>
        <translation>Décompressé depuis bzip2.</translation>
    </message>
    <message>
        <source>The gzip stream could not be decompressed: it is damaged or cut short, or unpacks to more than 256 MB.</source>
        <translation>Le flux gzip n’a pas pu être décompressé : il est endommagé ou tronqué, ou dépasse 256 Mo une fois décompressé.</translation>
    </message>
    <message>
        <source>The bzip2 stream could not be decompressed: it is damaged, or unpacks to more than 256 MB.</source>
        <translation>Le flux bzip2 n’a pas pu être décompressé : il est endommagé, ou dépasse 256 Mo une fois décompressé.</translation>
    </message>
    <message>
        <source>7-Zip archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Une archive 7-Zip nécessite un outil que cette application n’inclut pas. Ouvrez-la dans l’application qui la gère, ou enregistrez-la d’abord.</translation>
    </message>
    <message>
        <source>RAR archive needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Une archive RAR nécessite un outil que cette application n’inclut pas. Ouvrez-la dans l’application qui la gère, ou enregistrez-la d’abord.</translation>
    </message>
    <message>
        <source>xz needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un fichier xz nécessite un outil que cette application n’inclut pas. Ouvrez-le dans l’application qui le gère, ou enregistrez-le d’abord.</translation>
    </message>
    <message>
        <source>compress (.Z) needs a tool this app does not bundle. Open it in the application that handles it, or save it out first.</source>
        <translation>Un fichier compress (.Z) nécessite un outil que cette application n’inclut pas. Ouvrez-le dans l’application qui le gère, ou enregistrez-le d’abord.</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages could not be drawn and were set plainly</source>
        <translation>
            <numerusform>%@ message n’a pas pu être rendu et a été mis en page simplement</numerusform>
            <numerusform>%@ messages n’ont pas pu être rendus et ont été mis en page simplement</numerusform>
        </translation>
    </message>
    <message>
        <source>Portable export: %@, %@</source>
        <translation>Export portable : %@, %@</translation>
    </message>
    <message numerus="yes">
        <source>%@ messages</source>
        <translation>
            <numerusform>%@ message</numerusform>
            <numerusform>%@ messages</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ attachments</source>
        <translation>
            <numerusform>%@ pièce jointe</numerusform>
            <numerusform>%@ pièces jointes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%@ keys</source>
        <translation>
            <numerusform>%@ clé</numerusform>
            <numerusform>%@ clés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The export was cancelled after %@ messages: %@ holds what was written and is marked incomplete</source>
        <translation>
            <numerusform>L’export a été annulé après %@ message : %@ contient ce qui a été écrit et est marqué comme incomplet</numerusform>
            <numerusform>L’export a été annulé après %@ messages : %@ contient ce qui a été écrit et est marqué comme incomplet</numerusform>
        </translation>
    </message>
    <message>
        <source>Newest first</source>
        <translation>Plus récents d’abord</translation>
    </message>
    <message>
        <source>Oldest first</source>
        <translation>Plus anciens d’abord</translation>
    </message>
    <message>
        <source>Largest first</source>
        <translation>Plus volumineux d’abord</translation>
    </message>
    <message>
        <source>Best match</source>
        <translation>Meilleure correspondance</translation>
    </message>
    <message>
        <source>Sender</source>
        <translation>Expéditeur</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Destinataire</translation>
    </message>
    <message>
        <source>Most attachments</source>
        <translation>Plus de pièces jointes</translation>
    </message>
    <message>
        <source>Any text</source>
        <translation>N’importe quel texte</translation>
    </message>
    <message>
        <source>From address</source>
        <translation>Adresse de l’expéditeur</translation>
    </message>
    <message>
        <source>From name</source>
        <translation>Nom de l’expéditeur</translation>
    </message>
    <message>
        <source>Sender domain</source>
        <translation>Domaine de l’expéditeur</translation>
    </message>
    <message>
        <source>Anyone in the message</source>
        <translation>N’importe quel participant</translation>
    </message>
    <message>
        <source>Attachment name</source>
        <translation>Nom de la pièce jointe</translation>
    </message>
    <message>
        <source>Attachment type</source>
        <translation>Type de pièce jointe</translation>
    </message>
    <message>
        <source>Date sent</source>
        <translation>Date d’envoi</translation>
    </message>
    <message>
        <source>Date archived</source>
        <translation>Date d’archivage</translation>
    </message>
    <message>
        <source>Number of attachments</source>
        <translation>Nombre de pièces jointes</translation>
    </message>
    <message>
        <source>Has attachment</source>
        <translation>Avec pièce jointe</translation>
    </message>
    <message>
        <source>Legal hold</source>
        <translation>Conservation légale</translation>
    </message>
    <message>
        <source>Retention expiry</source>
        <translation>Fin de la conservation</translation>
    </message>
    <message>
        <source>Conversation</source>
        <translation>Conversation</translation>
    </message>
    <message>
        <source>Digest (SHA-256)</source>
        <translation>Empreinte (SHA-256)</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Indicateur</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>En-tête</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>contient</translation>
    </message>
    <message>
        <source>does not contain</source>
        <translation>ne contient pas</translation>
    </message>
    <message>
        <source>is</source>
        <translation>est</translation>
    </message>
    <message>
        <source>is not</source>
        <translation>n’est pas</translation>
    </message>
    <message>
        <source>begins with</source>
        <translation>commence par</translation>
    </message>
    <message>
        <source>ends with</source>
        <translation>se termine par</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>est vide</translation>
    </message>
    <message>
        <source>is not empty</source>
        <translation>n’est pas vide</translation>
    </message>
    <message>
        <source>is before</source>
        <translation>est avant</translation>
    </message>
    <message>
        <source>is after</source>
        <translation>est après</translation>
    </message>
    <message>
        <source>is on</source>
        <translation>est le</translation>
    </message>
    <message>
        <source>is in the last</source>
        <translation>est dans les derniers</translation>
    </message>
    <message>
        <source>is not in the last</source>
        <translation>n’est pas dans les derniers</translation>
    </message>
    <message>
        <source>is greater than</source>
        <translation>est supérieur à</translation>
    </message>
    <message>
        <source>is less than</source>
        <translation>est inférieur à</translation>
    </message>
    <message>
        <source>is true</source>
        <translation>est vrai</translation>
    </message>
    <message>
        <source>is false</source>
        <translation>est faux</translation>
    </message>
    <message>
        <source>all</source>
        <translation>toutes</translation>
    </message>
    <message>
        <source>any</source>
        <translation>l’une</translation>
    </message>
    <message>
        <source> or </source>
        <translation> ou </translation>
    </message>
    <message>
        <source>not (%@)</source>
        <translation>non (%@)</translation>
    </message>
    <message>
        <source>%@ stored</source>
        <translation>%@ stockés</translation>
    </message>
    <message>
        <source>%1$@ downloaded → %2$@ stored</source>
        <translation>%1$@ téléchargés → %2$@ stockés</translation>
    </message>
    <message>
        <source>%@ already held</source>
        <translation>%@ déjà présents</translation>
    </message>
    <message>
        <source>%@ not mail</source>
        <translation>%@ pas du courrier</translation>
    </message>
    <message>
        <source>%1$@ read → %2$@ stored</source>
        <translation>%1$@ lus → %2$@ stockés</translation>
    </message>
    <message numerus="yes">
        <source>All %@ of its messages are already in the archive; nothing new was stored.</source>
        <translation>
            <numerusform>Son message est déjà dans l’archive ; rien de nouveau n’a été stocké.</numerusform>
            <numerusform>Ses %@ messages sont déjà tous dans l’archive ; rien de nouveau n’a été stocké.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %@ messages, %@ already held</source>
        <translation>
            <numerusform>%@ message importé, %@ déjà présents</numerusform>
            <numerusform>%@ messages importés, %@ déjà présents</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Import cancelled after %@ messages — %@ stored, %@ already held; they stay in the archive</source>
        <translation>
            <numerusform>Importation annulée après %@ message — %@ enregistrés, %@ déjà présents ; ils restent dans l’archive</numerusform>
            <numerusform>Importation annulée après %@ messages — %@ enregistrés, %@ déjà présents ; ils restent dans l’archive</numerusform>
        </translation>
    </message>
    <message>
        <source> — %@ read, stored as %@ (%@%)</source>
        <translation> — %@ lus, stockés en %@ (%@ %)</translation>
    </message>
    <message numerus="yes">
        <source>%1 chosen messages, held by name</source>
        <translation>
            <numerusform>%1 message choisi, conservé nommément</numerusform>
            <numerusform>%1 messages choisis, conservés nommément</numerusform>
        </translation>
    </message>
    <message>
        <source>Folder for New Archives</source>
        <translation>Dossier des nouvelles archives</translation>
    </message>
    <message>
        <source>Export To</source>
        <translation>Exporter vers</translation>
    </message>
    <message>
        <source>Choose a Mail Folder</source>
        <translation>Choisir un dossier de courrier</translation>
    </message>
    <message>
        <source>Choose a Mail File</source>
        <translation>Choisir un fichier de courrier</translation>
    </message>
    <message>
        <source>Mail Archive</source>
        <translation>Archive de courrier</translation>
    </message>
    <message>
        <source>value</source>
        <translation>valeur</translation>
    </message>
    <message>
        <source>days</source>
        <translation>jours</translation>
    </message>
    <message numerus="yes">
        <source>%@ days</source>
        <translation>
            <numerusform>%@ jour</numerusform>
            <numerusform>%@ jours</numerusform>
        </translation>
    </message>
    <message>
        <source>The catalog of the archive %@ is damaged and cannot be read. The messages are still in the pack files and nothing was changed. Rebuild the catalog from the pack files to repair it: Rebuild Catalog in the window, or “vellumbox rebuild” with the archive’s folder.</source>
        <translation>Le catalogue de l’archive %@ est endommagé et ne peut pas être lu. Les messages se trouvent toujours dans les fichiers de paquets et rien n’a été modifié. Reconstruisez le catalogue à partir des fichiers de paquets pour le réparer : « Reconstruire le catalogue » dans la fenêtre, ou « vellumbox rebuild » avec le dossier de l’archive.</translation>
    </message>
    <message>
        <source>The archive %@ has no catalog, and opened read-only it cannot be given one. Its journal records no stored message, so nothing is lost: opened where it can be written, the archive gets a new, empty catalog.</source>
        <translation>L’archive %@ n’a pas de catalogue, et ouverte en lecture seule elle ne peut pas en recevoir. Son journal ne consigne aucun message stocké, rien n’est donc perdu : ouverte là où l’on peut écrire, l’archive reçoit un nouveau catalogue vide.</translation>
    </message>
    <message>
        <source>The database at %1$@ was not opened: it did not take the setting %2$@ (%3$@). Without it, a crash could lose committed changes or leave deleted data readable in the file. Nothing was changed.</source>
        <translation>La base de données %1$@ n’a pas été ouverte : elle n’a pas accepté le réglage %2$@ (%3$@). Sans lui, un plantage pourrait perdre des modifications validées ou laisser des données supprimées lisibles dans le fichier. Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>Drag to save this message as .eml</source>
        <translation>Faites glisser pour enregistrer ce message au format .eml</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archive</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Flexible Space</source>
        <translation>Espace flexible</translation>
    </message>
    <message>
        <source>List Separator</source>
        <translation>Séparateur de liste</translation>
    </message>
    <message>
        <source>Sidebar</source>
        <translation>Barre latérale</translation>
    </message>
    <message>
        <source>Customize Toolbar</source>
        <translation>Personnaliser la barre d’outils</translation>
    </message>
    <message>
        <source>Add spaces and separators, remove items and change their order. The archive menu, sorting and the search field keep their places.</source>
        <translation>Ajoutez des espaces et des séparateurs, retirez des éléments et changez leur ordre. Le menu de l’archive, le tri et le champ de recherche gardent leur place.</translation>
    </message>
    <message>
        <source>In the toolbar</source>
        <translation>Dans la barre d’outils</translation>
    </message>
    <message>
        <source>Can be added</source>
        <translation>Éléments disponibles</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Monter</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Descendre</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Afficher :</translation>
    </message>
    <message>
        <source>Use Default Set</source>
        <translation>Rétablir l’ensemble par défaut</translation>
    </message>
    <message>
        <source>%1$@ rejected the sign-in for %2$@.</source>
        <translation>%1$@ a refusé la connexion de %2$@.</translation>
    </message>
    <message>
        <source>Wrong username or password for %1$@ at %2$@.</source>
        <translation>Nom d’utilisateur ou mot de passe incorrect pour %1$@ sur %2$@.</translation>
    </message>
    <message>
        <source>%@ does not accept plain password sign-in on this connection.</source>
        <translation>%@ n’accepte pas la connexion par simple mot de passe sur cette connexion.</translation>
    </message>
    <message>
        <source>The server disables password login on unencrypted connections. Use port 993 with TLS.</source>
        <translation>Le serveur désactive la connexion par mot de passe sur les connexions non chiffrées. Utilisez le port 993 avec TLS.</translation>
    </message>
    <message>
        <source>This provider wants an app-specific password rather than your account password.</source>
        <translation>Ce fournisseur demande un mot de passe propre à l’application plutôt que celui de votre compte.</translation>
    </message>
    <message>
        <source>Gmail requires an app password (with 2-step verification on) or OAuth — your normal password will not work.</source>
        <translation>Gmail exige un mot de passe d’application (avec la validation en deux étapes activée) ou OAuth — votre mot de passe habituel ne fonctionnera pas.</translation>
    </message>
    <message>
        <source>Microsoft accounts usually need an app password, and many tenants disable basic authentication entirely.</source>
        <translation>Les comptes Microsoft demandent en général un mot de passe d’application, et de nombreuses organisations désactivent entièrement l’authentification de base.</translation>
    </message>
    <message>
        <source>Yahoo requires an app password generated in account security settings.</source>
        <translation>Yahoo exige un mot de passe d’application créé dans les réglages de sécurité du compte.</translation>
    </message>
    <message>
        <source>Some servers want only the part before the @ as the username.</source>
        <translation>Certains serveurs n’attendent comme nom d’utilisateur que la partie avant le @.</translation>
    </message>
    <message>
        <source>Some servers want the full address as the username, not just the local part.</source>
        <translation>Certains serveurs attendent l’adresse complète comme nom d’utilisateur, pas seulement la partie locale.</translation>
    </message>
    <message>
        <source>Check for a leading or trailing space in the password.</source>
        <translation>Vérifiez que le mot de passe ne commence ni ne finit par une espace.</translation>
    </message>
    <message>
        <source>The server replied: %@</source>
        <translation>Le serveur a répondu : %@</translation>
    </message>
    <message>
        <source>The server replied: %1$@
And before that: %2$@</source>
        <translation>Le serveur a répondu : %1$@
Et avant cela : %2$@</translation>
    </message>
    <message>
        <source>%1$@ rejected the access token for %2$@.</source>
        <translation>%1$@ a refusé le jeton d’accès de %2$@.</translation>
    </message>
    <message>
        <source>The access token may have expired or been withdrawn: sign in with the provider again in the account&apos;s settings.</source>
        <translation>Le jeton d’accès a peut-être expiré ou été retiré : reconnectez-vous auprès du fournisseur dans les réglages du compte.</translation>
    </message>
    <message>
        <source>The address must be the one of the account that signed in with the provider.</source>
        <translation>L’adresse doit être celle du compte qui s’est connecté auprès du fournisseur.</translation>
    </message>
    <message>
        <source>no reply in time</source>
        <translation>pas de réponse à temps</translation>
    </message>
    <message>
        <source>not a picture</source>
        <translation>pas une image</translation>
    </message>
    <message>
        <source>the time for the message&apos;s linked pictures ran out</source>
        <translation>le temps prévu pour les images liées du message est écoulé</translation>
    </message>
    <message>
        <source>the HTTP client library (libcurl) could not be loaded</source>
        <translation>la bibliothèque HTTP (libcurl) n’a pas pu être chargée</translation>
    </message>
    <message>
        <source>the HTTP client could not be started</source>
        <translation>le client HTTP n’a pas pu être démarré</translation>
    </message>
    <message>
        <source>Port 993 expects TLS, but TLS is switched off here.</source>
        <translation>Le port 993 attend TLS, mais TLS est désactivé ici.</translation>
    </message>
    <message>
        <source>Most providers only accept TLS on port 993.</source>
        <translation>La plupart des fournisseurs n’acceptent que TLS sur le port 993.</translation>
    </message>
    <message>
        <source>TLS is on but the port is %@; the standard TLS port for IMAP is 993.</source>
        <translation>TLS est activé mais le port est %@ ; le port TLS habituel pour IMAP est 993.</translation>
    </message>
    <message>
        <source>A mail server name is not always the website&apos;s — check it with your provider.</source>
        <translation>Le nom du serveur de messagerie n’est pas toujours celui du site web — vérifiez-le auprès de votre fournisseur.</translation>
    </message>
    <message>
        <source>Mail servers usually sit on their own name — try imap.%1$@ or mail.%2$@.</source>
        <translation>Les serveurs de messagerie ont en général leur propre nom — essayez imap.%1$@ ou mail.%2$@.</translation>
    </message>
    <message>
        <source>TLS could not be established with %@.</source>
        <translation>Impossible d’établir TLS avec %@.</translation>
    </message>
    <message>
        <source>The certificate&apos;s host name does not match %1$@ (status %2$@).</source>
        <translation>Le nom d’hôte du certificat ne correspond pas à %1$@ (statut %2$@).</translation>
    </message>
    <message>
        <source>Use the host name the certificate was issued for.</source>
        <translation>Utilisez le nom d’hôte pour lequel le certificat a été émis.</translation>
    </message>
    <message>
        <source>The server&apos;s certificate was not accepted (status %@).</source>
        <translation>Le certificat du serveur n’a pas été accepté (statut %@).</translation>
    </message>
    <message>
        <source>The certificate may be self-signed, expired, or issued for a different host name.</source>
        <translation>Le certificat est peut-être auto-signé, expiré ou émis pour un autre nom d’hôte.</translation>
    </message>
    <message>
        <source>If you know the server and accept the risk, retry with certificate validation switched off.</source>
        <translation>Si vous connaissez le serveur et acceptez le risque, réessayez avec la validation du certificat désactivée.</translation>
    </message>
    <message>
        <source>The server did not complete a TLS handshake (status %@).</source>
        <translation>Le serveur n’a pas terminé la négociation TLS (statut %@).</translation>
    </message>
    <message>
        <source>Port %@ may be plaintext IMAP. Port 143 usually is; 993 is the TLS port.</source>
        <translation>Le port %@ est peut-être de l’IMAP en clair. Le port 143 l’est en général ; 993 est le port TLS.</translation>
    </message>
    <message>
        <source>TLS handshake failed (status %@).</source>
        <translation>Échec de la négociation TLS (statut %@).</translation>
    </message>
    <message>
        <source>If the server only offers STARTTLS on port 143, use port 993 instead — this client does not upgrade a live connection.</source>
        <translation>Si le serveur ne propose que STARTTLS sur le port 143, utilisez plutôt le port 993 — ce client ne bascule pas une connexion ouverte.</translation>
    </message>
    <message>
        <source>No answer from %@.</source>
        <translation>Pas de réponse de %@.</translation>
    </message>
    <message>
        <source>The connection was opened but nothing came back before the timeout — typically a firewall dropping the packets rather than refusing them.</source>
        <translation>La connexion a été ouverte mais rien n’est revenu avant le délai — en général un pare-feu qui jette les paquets au lieu de les refuser.</translation>
    </message>
    <message>
        <source>Check whether a firewall or VPN is filtering this port.</source>
        <translation>Vérifiez si un pare-feu ou un VPN filtre ce port.</translation>
    </message>
    <message>
        <source>Try the same host and port from another network.</source>
        <translation>Essayez le même hôte et le même port depuis un autre réseau.</translation>
    </message>
    <message>
        <source>Check the port number — IMAP is 993 with TLS, or 143 without.</source>
        <translation>Vérifiez le numéro de port — IMAP est 993 avec TLS, ou 143 sans.</translation>
    </message>
    <message>
        <source>Nothing is listening on port %1$@ at %2$@.</source>
        <translation>Rien n’écoute sur le port %1$@ de %2$@.</translation>
    </message>
    <message>
        <source>The host answered, but it refused the connection on that port.</source>
        <translation>L’hôte a répondu, mais il a refusé la connexion sur ce port.</translation>
    </message>
    <message>
        <source>%@ closed the connection immediately.</source>
        <translation>%@ a fermé la connexion aussitôt.</translation>
    </message>
    <message>
        <source>Something answered but dropped the connection before the IMAP greeting.</source>
        <translation>Quelque chose a répondu mais a coupé la connexion avant l’accueil IMAP.</translation>
    </message>
    <message>
        <source>The port may be plaintext IMAP rather than TLS — try port 143 with TLS off.</source>
        <translation>Le port est peut-être de l’IMAP en clair plutôt que TLS — essayez le port 143 sans TLS.</translation>
    </message>
    <message>
        <source>The port may expect TLS — try port 993 with TLS on.</source>
        <translation>Le port attend peut-être TLS — essayez le port 993 avec TLS.</translation>
    </message>
    <message>
        <source>%@ cannot be reached from this network.</source>
        <translation>%@ est injoignable depuis ce réseau.</translation>
    </message>
    <message>
        <source>There is no route to that host.</source>
        <translation>Il n’existe aucune route vers cet hôte.</translation>
    </message>
    <message>
        <source>Check the network connection or the VPN.</source>
        <translation>Vérifiez la connexion réseau ou le VPN.</translation>
    </message>
    <message>
        <source>If the server is on a company network, it may only be reachable from inside it.</source>
        <translation>Si le serveur est sur un réseau d’entreprise, il n’est peut-être joignable que de l’intérieur.</translation>
    </message>
    <message>
        <source>Could not connect to %@.</source>
        <translation>Impossible de se connecter à %@.</translation>
    </message>
    <message>
        <source>Check the spelling of the server name.</source>
        <translation>Vérifiez l’orthographe du nom du serveur.</translation>
    </message>
    <message>
        <source>If this machine is offline or behind a captive portal, DNS will fail for everything.</source>
        <translation>Si cette machine est hors ligne ou derrière un portail captif, le DNS échouera pour tout.</translation>
    </message>
    <message>
        <source>No such host: %@.</source>
        <translation>Hôte inconnu : %@.</translation>
    </message>
    <message>
        <source>DNS has no address for that name.</source>
        <translation>Le DNS n’a aucune adresse pour ce nom.</translation>
    </message>
    <message>
        <source>Could not look up %@.</source>
        <translation>Impossible de résoudre %@.</translation>
    </message>
    <message>
        <source>The DNS lookup failed (code %@).</source>
        <translation>La requête DNS a échoué (code %@).</translation>
    </message>
    <message>
        <source>%1$@ signed in at %2$@, but no mailbox opened.</source>
        <translation>%1$@ s’est connecté sur %2$@, mais aucune boîte aux lettres ne s’est ouverte.</translation>
    </message>
    <message>
        <source>The sign-in itself worked, so this is not the password or the token.</source>
        <translation>La connexion elle-même a fonctionné : ce n’est donc ni le mot de passe ni le jeton.</translation>
    </message>
    <message>
        <source>Most often the account has no Exchange Online mailbox — check in the Microsoft 365 admin centre that it holds a licence that includes Exchange Online.</source>
        <translation>Le plus souvent, le compte n’a pas de boîte Exchange Online — vérifiez dans le centre d’administration Microsoft 365 qu’il dispose d’une licence incluant Exchange Online.</translation>
    </message>
    <message>
        <source>An alias gives this too. Use the account&apos;s primary address, which is the one the mailbox is filed under.</source>
        <translation>Un alias produit aussi cela. Utilisez l’adresse principale du compte, celle sous laquelle la boîte est enregistrée.</translation>
    </message>
    <message>
        <source>IMAP can be switched off for a single mailbox. An administrator turns it back on per user, or with Set-CASMailbox -ImapEnabled $true.</source>
        <translation>IMAP peut être désactivé pour une seule boîte. Un administrateur le réactive par utilisateur, ou avec Set-CASMailbox -ImapEnabled $true.</translation>
    </message>
    <message>
        <source>A shared mailbox is not signed in to directly: a licensed account signs in and the shared address is entered as the mailbox to collect.</source>
        <translation>On ne se connecte pas directement à une boîte partagée : un compte sous licence se connecte et l’adresse partagée est indiquée comme boîte à collecter.</translation>
    </message>
    <message numerus="yes">
        <source>Synced %1$@ new messages from %2$@ folders — %3$@ downloaded, stored as %4$@ · %5$@ msg/s, %6$@/s</source>
        <translation>
            <numerusform>%1$@ nouveau message collecté dans %2$@ dossiers — %3$@ téléchargés, stockés en %4$@ · %5$@ msg/s, %6$@/s</numerusform>
            <numerusform>%1$@ nouveaux messages collectés dans %2$@ dossiers — %3$@ téléchargés, stockés en %4$@ · %5$@ msg/s, %6$@/s</numerusform>
        </translation>
    </message>
    <message>
        <source>%@ — cancelled; nothing was changed</source>
        <translation>%@ — annulé ; rien n’a été modifié</translation>
    </message>
    <message>
        <source>Tagging “%@”…</source>
        <translation>Ajout de l’étiquette « %@ »…</translation>
    </message>
    <message>
        <source>Removing the tag “%@”…</source>
        <translation>Retrait de l’étiquette « %@ »…</translation>
    </message>
    <message>
        <source>Renaming the tag “%@”…</source>
        <translation>Renommage de l’étiquette « %@ »…</translation>
    </message>
    <message>
        <source>Deleting the tag “%@”…</source>
        <translation>Suppression de l’étiquette « %@ »…</translation>
    </message>
    <message>
        <source>Saving the smart folder “%@”…</source>
        <translation>Enregistrement du dossier intelligent « %@ »…</translation>
    </message>
    <message>
        <source>Deleting the smart folder “%@”…</source>
        <translation>Suppression du dossier intelligent « %@ »…</translation>
    </message>
    <message>
        <source>Changing what opening a message may fetch…</source>
        <translation>Modification de ce que l’ouverture d’un message peut charger…</translation>
    </message>
    <message>
        <source>Saving the collection schedule…</source>
        <translation>Enregistrement du planning de collecte…</translation>
    </message>
    <message>
        <source>Renaming the account…</source>
        <translation>Renommage du compte…</translation>
    </message>
    <message>
        <source>Merging duplicate accounts…</source>
        <translation>Fusion des comptes en double…</translation>
    </message>
    <message>
        <source>Removing the account “%@”…</source>
        <translation>Suppression du compte « %@ »…</translation>
    </message>
    <message>
        <source>One attachment: %1</source>
        <translation>Une pièce jointe : %1</translation>
    </message>
    <message>
        <source>%1 attachments: %2</source>
        <translation>%1 pièces jointes : %2</translation>
    </message>
    <message>
        <source>The job failed</source>
        <translation>La tâche a échoué</translation>
    </message>
    <message>
        <source>%@ could not be opened</source>
        <translation>Impossible d’ouvrir %@</translation>
    </message>
    <message>
        <source>%@ could not be created</source>
        <translation>Impossible de créer %@</translation>
    </message>
    <message>
        <source>%@ could not be imported</source>
        <translation>Impossible d’importer %@</translation>
    </message>
    <message>
        <source>%@ could not be collected</source>
        <translation>Impossible de relever %@</translation>
    </message>
    <message>
        <source>The archive could not be converted</source>
        <translation>L’archive n’a pas pu être convertie</translation>
    </message>
    <message>
        <source>The saved sign-ins could not be checked</source>
        <translation>Les connexions enregistrées n’ont pas pu être vérifiées</translation>
    </message>
    <message>
        <source>The scheduled collection failed</source>
        <translation>La collecte planifiée a échoué</translation>
    </message>
    <message>
        <source>The messages could not be restored to %@</source>
        <translation>Les messages n’ont pas pu être restaurés vers %@</translation>
    </message>
    <message>
        <source>Writing the printed pages</source>
        <translation>Écriture des pages imprimées</translation>
    </message>
    <message>
        <source>The printed pages could not be written</source>
        <translation>Les pages imprimées n’ont pas pu être écrites</translation>
    </message>
    <message>
        <source>The printed pages could not be written to %@.</source>
        <translation>Les pages imprimées n’ont pas pu être écrites dans %@.</translation>
    </message>
    <message>
        <source>The document could not be prepared</source>
        <translation>Le document n’a pas pu être préparé</translation>
    </message>
    <message>
        <source>The catalog could not be rebuilt from the pack files</source>
        <translation>Le catalogue n’a pas pu être reconstruit à partir des fichiers de paquets</translation>
    </message>
    <message>
        <source>The portable export could not be built</source>
        <translation>L’export portable n’a pas pu être créé</translation>
    </message>
    <message>
        <source>The export failed</source>
        <translation>L’exportation a échoué</translation>
    </message>
    <message>
        <source>The keep-until dates could not be worked out</source>
        <translation>Les dates de conservation n’ont pas pu être calculées</translation>
    </message>
    <message>
        <source>The retention rules could not be re-applied</source>
        <translation>Les règles de conservation n’ont pas pu être réappliquées</translation>
    </message>
    <message>
        <source>The key store backup could not be merged</source>
        <translation>La sauvegarde du magasin de clés n’a pas pu être fusionnée</translation>
    </message>
    <message>
        <source>The control report could not be written</source>
        <translation>Le rapport de contrôle n’a pas pu être rédigé</translation>
    </message>
    <message>
        <source>The deep integrity check could not be completed</source>
        <translation>La vérification d’intégrité approfondie n’a pas pu être menée à bien</translation>
    </message>
    <message>
        <source>The integrity check could not be completed</source>
        <translation>Le contrôle d’intégrité n’a pas pu être mené à bien</translation>
    </message>
    <message>
        <source>The search index could not be rebuilt</source>
        <translation>L’index de recherche n’a pas pu être reconstruit</translation>
    </message>
    <message>
        <source>The pane shows the first %1 of the %2 rows this text fills on the screen. Save Message in the toolbar keeps the whole message as an .eml file.</source>
        <translation>Le volet affiche les %1 premières des %2 lignes que ce texte occupe à l’écran. « Enregistrer le message » dans la barre d’outils conserve le message entier dans un fichier .eml.</translation>
    </message>
    <message>
        <source>The pane shows the first %1 of about %2 rows this text fills on the screen. Save Message in the toolbar keeps the whole message as an .eml file.</source>
        <translation>Le volet affiche les %1 premières d’environ %2 lignes que ce texte occupe à l’écran. « Enregistrer le message » dans la barre d’outils conserve le message entier dans un fichier .eml.</translation>
    </message>
    <message>
        <source>%@ is the archive’s own key store, not a backup of it: choose the copy of keys/content-keys.sqlite in a backup of the archive. Nothing was changed.</source>
        <translation>%@ est le propre magasin de clés de l’archive, pas une sauvegarde de celui-ci : choisissez la copie de keys/content-keys.sqlite dans une sauvegarde de l’archive. Rien n’a été modifié.</translation>
    </message>
    <message>
        <source>%@ is not a backup of this archive’s key store: the archive’s master key opens none of its keys. Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%@ n’est pas une sauvegarde du magasin de clés de cette archive : la clé maîtresse de l’archive n’ouvre aucune de ses clés. Rien n’a été fusionné ; choisissez la copie de keys/content-keys.sqlite dans une sauvegarde de cette archive.</translation>
    </message>
    <message>
        <source>%1$@ is not a backup of this archive’s key store: it belongs to another archive (ID %2$@). Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%1$@ n’est pas une sauvegarde du magasin de clés de cette archive : il appartient à une autre archive (ID %2$@). Rien n’a été fusionné ; choisissez la copie de keys/content-keys.sqlite dans une sauvegarde de cette archive.</translation>
    </message>
    <message>
        <source>%1$@ is the key store of a copy of this archive that went on by itself: its key of message %2$@ belongs to another message than the one this archive holds under that number. Nothing was merged; choose a backup of this archive’s own key store.</source>
        <translation>%1$@ est le magasin de clés d’une copie de cette archive qui a évolué de son côté : sa clé du message %2$@ appartient à un autre message que celui que cette archive conserve sous ce numéro. Rien n’a été fusionné ; choisissez une sauvegarde du propre magasin de clés de cette archive.</translation>
    </message>
    <message>
        <source>%1$@ cannot be read as a key store (%2$@), and no key could be found in it. Nothing was merged; choose the copy of keys/content-keys.sqlite in a backup of this archive.</source>
        <translation>%1$@ ne peut pas être lu comme magasin de clés (%2$@), et aucune clé n’y a été trouvée. Rien n’a été fusionné ; choisissez la copie de keys/content-keys.sqlite dans une sauvegarde de cette archive.</translation>
    </message>
    <message>
        <source>Saved %@ messages to %@</source>
        <translation>%1$@ messages enregistrés dans %2$@</translation>
    </message>
    <message numerus="yes">
        <source>Saved %@ messages, %@ failed</source>
        <translation>
            <numerusform>%1$@ message enregistré, échecs : %2$@</numerusform>
            <numerusform>%1$@ messages enregistrés, échecs : %2$@</numerusform>
        </translation>
    </message>
    <message>
        <source>The archive’s master key is missing (%@) but its messages are encrypted with it. Restore keys/master.key from your backup. Without that key the message bodies cannot be read.</source>
        <translation>La clé maîtresse de l’archive est manquante (%@), mais ses messages sont chiffrés avec elle. Restaurez keys/master.key depuis votre sauvegarde. Sans cette clé, le corps des messages ne peut pas être lu.</translation>
    </message>
    <message>
        <source>%@ left out</source>
        <translation>%@ laissés de côté</translation>
    </message>
    <message>
        <source>, %@ left out (each file named in the import&apos;s report)</source>
        <translation>, %@ laissés de côté (chaque fichier nommé dans le rapport de l&apos;importation)</translation>
    </message>
    <message>
        <source>Files left out, not read: %@. Each is named with why; mail among them belongs to a source of another kind, to be imported on its own.</source>
        <translation>Fichiers laissés de côté, non lus : %@. Chacun est nommé avec la raison ; le courrier parmi eux appartient à une source d&apos;un autre type, à importer séparément.</translation>
    </message>
    <message>
        <source>Some files were left out</source>
        <translation>Certains fichiers ont été laissés de côté</translation>
    </message>
    <message>
        <source>The printer did not take the pages: %1</source>
        <translation>L’imprimante n’a pas accepté les pages : %1</translation>
    </message>
    <message>
        <source>lp ended with status %1 and said nothing</source>
        <translation>lp s’est terminé avec le code %1 sans rien dire</translation>
    </message>
    <message>
        <source>lp stopped before it answered</source>
        <translation>lp s’est arrêté avant de répondre</translation>
    </message>
    <message>
        <source>The formatted text of this message could not be drawn: the web engine stopped while drawing it. Save Message in the toolbar keeps the whole message as an .eml file, whose source any text editor shows. Selecting the message again tries to draw it once more.</source>
        <translation>Le texte mis en forme de ce message n’a pas pu être affiché : le moteur web s’est arrêté en l’affichant. « Enregistrer le message » dans la barre d’outils conserve le message entier dans un fichier .eml, dont tout éditeur de texte montre la source. Sélectionner à nouveau le message tente de l’afficher une nouvelle fois.</translation>
    </message>
</context>
</TS>
