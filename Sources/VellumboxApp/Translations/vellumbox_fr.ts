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
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>%@ was cancelled; nothing was changed</source>
        <translation>%@ a été annulé ; rien n’a été modifié</translation>
    </message>
</context>
</TS>
