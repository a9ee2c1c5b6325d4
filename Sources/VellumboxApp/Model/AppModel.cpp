// The window model's construction and destruction, its toolbar slot, the list of live
// models, copying a text, and the hooks through which it asks its window to do window-level
// things.
#include "VellumboxApp/Model/AppModel.h"
#include "VellumboxApp/Model/AccountsModel.h"
#include "VellumboxApp/Model/ArchiveSetupModel.h"
#include "VellumboxApp/Model/ComplianceModel.h"
#include "VellumboxApp/Model/ExportModel.h"
#include "VellumboxApp/Model/OrganisationModel.h"
#include "VellumboxApp/Model/ReadingModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <mutex>

#include "ArchiveStore/Core/MailArchive.h"
#include "VellumboxApp/Model/ArchiveSession.h"
#include "VellumboxApp/Model/OpenArchives.h"
#include "VellumboxApp/Model/QtText.h"
#include "VellumboxApp/Model/SearchModel.h"
#include "VellumboxApp/Support/Formatting.h"

namespace vb {

namespace {

// Toolbar slots held by live window models. Destruction touches it from whatever thread
// lets go of the model, so it has a lock of its own; the registry below has another, and
// the two are never held together.
std::mutex toolbarSlotLock;
std::set<int> toolbarSlotsInUse;

std::mutex registryLock;
std::vector<AppModel*> registrations;

int acquireToolbarSlot() {
  std::lock_guard lock(toolbarSlotLock);
  int slot = 1;
  while (toolbarSlotsInUse.count(slot) != 0) ++slot;
  toolbarSlotsInUse.insert(slot);
  return slot;
}

// Highest view number handed out per archive (canonical path). Main thread only.
std::map<QString, std::int64_t>& viewsHandedOut() {
  static std::map<QString, std::int64_t> views;
  return views;
}

}  // namespace

AppModel::AppModel(PreferenceStore& preferences, QObject* parent)
    : WindowContext(parent),
      preferences_(preferences),
      toolbarSlot_(acquireToolbarSlot()),
      // A value stored from outside the settings' choices is held to their range.
      pageSize_(static_cast<int>(std::clamp<std::int64_t>(readInteger(preferences, prefkey::pageSize), 100, 2000))),
      threadPool_(std::make_unique<QThreadPool>()),
      accounts_(std::make_unique<AccountsModel>(*this)),
      search_(std::make_unique<SearchModel>(*this)),
      organisation_(std::make_unique<OrganisationModel>(*this, *accounts_, *search_)),
      reading_(std::make_unique<ReadingModel>(*this, *organisation_, *search_)),
      compliance_(std::make_unique<ComplianceModel>(*this)),
      exports_(std::make_unique<ExportModel>(*this, *search_)),
      setup_(std::make_unique<ArchiveSetupModel>(*this)) {
  std::lock_guard lock(registryLock);
  registrations.push_back(this);
}

AppModel::~AppModel() {
  // Work still running for this window is of no use now: asked to stop and given a moment,
  // then left to end on its own pool, which outlives the window; what it would hand back
  // goes with the window. An archive still being opened gives up its claim now and closes
  // when that work ends.
  if (opening_.running && !opening_.target.isEmpty()) OpenArchives::shared().release(opening_.target, this);
  opening_.cancel.cancel();
  stopWork(letGoPatience);
  retirePool(std::move(threadPool_));
  // A window that went without closing its archive must not leave a claim behind that
  // would keep the archive from ever opening again in this process.
  letGoOfArchive();
  {
    std::lock_guard lock(toolbarSlotLock);
    toolbarSlotsInUse.erase(toolbarSlot_);
  }
  std::lock_guard lock(registryLock);
  std::erase(registrations, this);
}

std::shared_ptr<const ArchiveReader> AppModel::reader() const {
  if (!session_) return nullptr;
  return ownReader_ ? ownReader_ : session_->reader();
}

QString AppModel::archiveFolder() const { return session_ ? qtext(session_->settings().folder.string()) : QString(); }

std::vector<AppModel*> AppModel::live() {
  std::lock_guard lock(registryLock);
  return registrations;
}

bool WindowContext::anyWindowRunsAJob() {
  const std::vector<AppModel*> windows = AppModel::live();
  return std::any_of(windows.begin(), windows.end(), [](const AppModel* window) { return window->activity().has_value(); });
}

void AppModel::setHostWindow(std::function<void()> raise) {
  raiseHostWindow_ = std::move(raise);
  if (archive_ && raiseHostWindow_) OpenArchives::shared().setRaiseCallback(archivePath_, raiseHostWindow_);
}

void AppModel::dismissError() {
  setErrorMessage(std::nullopt);
  setErrorTitle(std::nullopt);
  setErrorHelpArticle(std::nullopt);
  setErrorDetails(std::nullopt);
  setRebuildableArchive(std::nullopt);
}

void AppModel::copyToPasteboard(const QString& text, const QString& label) {
  // Every window runs under a QGuiApplication and so has the clipboard; a model without
  // one (headless, under a QCoreApplication) has nowhere to put the text.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::clipboard()->setText(text);
  setStatusLine(filledText(VB_TRANSLATE("Vellumbox", "Copied %@"), {utf8(label)}));
}

void AppModel::openAdditionalView() {
  if (!archive_) return;
  std::int64_t& handedOut = viewsHandedOut()[canonicalArchivePath(archivePath_)];
  ++handedOut;
  if (openAnotherView) openAnotherView(archivePath_, handedOut);
}

}  // namespace vb
