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
        <source>Import Keys from the Keyring…</source>
        <translation>Importer les clés du trousseau…</translation>
    </message>
    <message>
        <source>Only needed for archives created before keys moved into the archive bundle</source>
        <translation>Nécessaire seulement pour les archives créées avant que les clés ne passent dans l’archive</translation>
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
    <message>
        <source>%1 messages</source>
        <translation>%1 messages</translation>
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
        <source>%@%@ messages</source>
        <translation>%@%@ messages</translation>
    </message>
    <message>
        <source>full text</source>
        <translation>texte intégral</translation>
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
        <source>Exported %@ messages to %@</source>
        <translation>%@ messages exportés vers %@</translation>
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
        <source>The export was cancelled; %@ is incomplete</source>
        <translation>L’export a été annulé ; %@ est incomplet</translation>
    </message>
    <message>
        <source>Exporting messages</source>
        <translation>Export des messages</translation>
    </message>
    <message>
        <source>, %@ could not be exported</source>
        <translation>, %@ n’ont pas pu être exportés</translation>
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
        <source>%@ could not be read or stored and are not in the archive. The import is recorded in the audit journal with them counted as failed.</source>
        <translation>%@ n’ont pas pu être lus ou enregistrés et ne sont pas dans l’archive. L’import est consigné dans le journal d’audit, où ils sont comptés comme échoués.</translation>
    </message>
    <message>
        <source>Archive is open read-only</source>
        <translation>L’archive est ouverte en lecture seule</translation>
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
        <source>Nothing is stored yet.</source>
        <translation>Rien n’est encore enregistré.</translation>
    </message>
    <message>
        <source>Messages</source>
        <translation>Messages</translation>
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
        <source>Stored</source>
        <translation>Enregistré</translation>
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
        <source>Accounts</source>
        <translation>Comptes</translation>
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
        <source>Rename…</source>
        <translation>Renommer…</translation>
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
        <source>%1 messages were collected under “%2” and all of them stay, with their mailboxes and their history — deleting archived mail is disposal, which is a different act with its own approval. What goes is the connection: the saved settings, the password in the keychain and any provider sign-in. Nothing will be collected from it again until it is set up afresh.</source>
        <translation>%1 messages ont été collectés sous « %2 » et tous restent, avec leurs boîtes aux lettres et leur historique — supprimer du courrier archivé est une destruction, un autre acte avec sa propre approbation. Ce qui disparaît, c’est la connexion : les réglages enregistrés, le mot de passe du trousseau et toute connexion au fournisseur. Rien n’en sera plus collecté tant qu’il n’aura pas été reconfiguré.</translation>
    </message>
    <message>
        <source>Remove this account?</source>
        <translation>Supprimer ce compte ?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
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
        <source>Copy Address</source>
        <translation>Copier l’adresse</translation>
    </message>
    <message>
        <source>Search Everywhere for This Address</source>
        <translation>Rechercher cette adresse partout</translation>
    </message>
    <message>
        <source>Export This Correspondence…</source>
        <translation>Exporter cette correspondance…</translation>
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
        <source>Duplicate Files</source>
        <translation>Fichiers en double</translation>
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
        <source>Copy SHA-256</source>
        <translation>Copier le SHA-256</translation>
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
        <translation>Les inclure et récupérer ce vers quoi le message pointe</translation>
    </message>
    <message>
        <source>Pictures in the message</source>
        <translation>Images du message</translation>
    </message>
    <message>
        <source>Drawing each message will reach the servers it links to. A tracking pixel in ten-year-old mail then reports that the message was rendered, when, and from which address — and a picture that is no longer there simply will not appear. The export is recorded in the journal as having done this.</source>
        <translation>Dessiner chaque message contactera les serveurs vers lesquels il pointe. Un pixel espion dans un courrier vieux de dix ans signale alors que le message a été affiché, quand et depuis quelle adresse — et une image qui n’existe plus n’apparaîtra tout simplement pas. L’export est consigné dans le journal comme l’ayant fait.</translation>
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
    <message>
        <source>The %1 selected</source>
        <translation>Les %1 sélectionnés</translation>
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
        <source>%1 — %2 years</source>
        <translation>%1 — %2 ans</translation>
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
        <source>New Archive</source>
        <translation>Nouvelle archive</translation>
    </message>
    <message>
        <source>An archive stores mail in compressed, tamper-evident pack files with a signed audit chain.</source>
        <translation>Une archive enregistre le courrier dans des fichiers pack compressés et inviolables, avec une chaîne d’audit signée.</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Créer</translation>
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
</context>
</TS>
