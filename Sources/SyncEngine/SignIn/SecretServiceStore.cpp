/*
 * Carries out save, password, exists and remove as a search by server, account and protocol,
 * followed by an action on the items found. These calls share one Connection, which makes the
 * service proxy on the first call that needs it and reuses it afterwards. The search gets `mayAsk`
 * as its unlock flag from save() and password(), while exists() and remove() search without
 * unlocking. Small owning structs release the GLib objects on every return path, and a failure
 * ends as a false or absent result, often with a log line that carries the service's message.
 */
#include "SyncEngine/SignIn/SecretServiceStore.h"

#include <libsecret/secret.h>

#include <mutex>
#include <string_view>

#include "Foundation/Log.h"
#include "Foundation/Unicode.h"

namespace vb {

namespace {

// Matched by attributes only, so that items written by other tools with the same
// attributes (secret-tool, an earlier version) are found too.
const SecretSchema kSchema = {
    "org.vellumbox.InternetPassword",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"protocol", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr std::string_view kCategory = "secrets";

// Owns the error of one GLib call at a time. GLib expects the location it is handed to hold null,
// so out() frees the last error first; that lets save() pass one slot to several calls in a row.
struct ErrorSlot {
  GError* error = nullptr;
  ~ErrorSlot() { g_clear_error(&error); }
  GError** out() {
    g_clear_error(&error);
    return &error;
  }
  // The service's message; it names objects and D-Bus errors, never a secret.
  std::string text() const { return error && error->message ? error->message : "unknown error"; }
};

// Takes over the one reference it is given and drops it at the end of the scope; null is allowed.
// Copying is deleted because two copies would drop the same reference twice.
template <class T>
struct GObjectRef {
  T* object = nullptr;
  explicit GObjectRef(T* o = nullptr) : object(o) {}
  ~GObjectRef() {
    if (object) g_object_unref(object);
  }
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
};

// The items a search found, released with the list.
struct ItemList {
  GList* items = nullptr;
  ~ItemList() { g_list_free_full(items, g_object_unref); }
  // Borrowed from the list: the pointer is good only while this ItemList lives. Null when nothing
  // matched.
  SecretItem* first() const { return items ? SECRET_ITEM(items->data) : nullptr; }
};

// The same table serves search and creation, so an item is stored under the three attributes it is
// later found by. It has no free functions for its entries, hence `host` and `account` must stay
// alive and unchanged as long as this object.
struct Attributes {
  GHashTable* table;
  Attributes(const std::string& host, const std::string& account)
      : table(g_hash_table_new(g_str_hash, g_str_equal)) {
    // The table borrows the strings; they outlive it.
    g_hash_table_insert(table, const_cast<char*>("server"), const_cast<char*>(host.c_str()));
    g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    g_hash_table_insert(table, const_cast<char*>("protocol"), const_cast<char*>("imaps"));
  }
  ~Attributes() { g_hash_table_unref(table); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
};

// Takes over one reference to a secret value; null stands for an item whose secret was not loaded.
struct SecretValueRef {
  SecretValue* value;
  ~SecretValueRef() {
    if (value) secret_value_unref(value);
  }
};

}  // namespace

struct SecretServiceStore::Connection {
  // Guards `service`, which is made once on first use.
  std::mutex mutex;
  SecretService* service = nullptr;

  ~Connection() {
    if (service) g_object_unref(service);
  }

  // The service proxy, or nullptr when the Secret Service cannot be reached.
  SecretService* get() {
    // Held during the connect as well, so that two threads arriving together make one proxy. After
    // a failure `service` stays null and the next call tries again.
    std::lock_guard lock(mutex);
    if (service) return service;
    ErrorSlot error;
    service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, error.out());
    if (!service) log::warning(kCategory, "the Secret Service cannot be reached: " + error.text());
    return service;
  }

  // The items with these attributes, with their secrets loaded when they are unlocked
  // (or, with `unlock`, after the service unlocked them, which may prompt).
  bool search(const std::string& host, const std::string& account, bool loadSecrets, bool unlock,
              ItemList& found) {
    SecretService* s = get();
    if (!s) return false;
    Attributes attributes(host, account);
    // Without this flag libsecret returns only the first match, while remove() has to see each of
    // them.
    int flags = SECRET_SEARCH_ALL;
    if (loadSecrets) flags |= SECRET_SEARCH_LOAD_SECRETS;
    if (unlock) flags |= SECRET_SEARCH_UNLOCK;
    ErrorSlot error;
    found.items = secret_service_search_sync(s, &kSchema, attributes.table,
                                             static_cast<SecretSearchFlags>(flags), nullptr, error.out());
    // A null list can also mean that nothing matched, so the error decides: no match is true with
    // an empty list, a failed search is false. save() relies on the difference, since it creates
    // an item only after a search that worked.
    if (error.error) {
      log::warning(kCategory, "searching the Secret Service failed: " + error.text());
      return false;
    }
    return true;
  }
};

SecretServiceStore::SecretServiceStore() : connection_(std::make_unique<Connection>()) {}

SecretServiceStore::~SecretServiceStore() = default;

bool SecretServiceStore::save(const std::string& secret, const std::string& host, const std::string& account,
                              bool /*requireBiometrics: no per-item protection here*/, bool mayAsk) {
  if (secret.empty()) return false;
  SecretService* service = connection_->get();
  if (!service) return false;
  SecretValueRef value{secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain")};
  ErrorSlot error;

  // Replace the secret of an existing item in place: the item is never deleted first,
  // so a failure leaves the earlier secret readable.
  ItemList found;
  if (!connection_->search(host, account, false, mayAsk, found)) return false;
  if (SecretItem* item = found.first()) {
    // Still locked after the search: asking was not allowed, or the unlocking did not happen.
    if (secret_item_get_locked(item)) return false;
    if (secret_item_set_secret_sync(item, value.value, nullptr, error.out())) return true;
    log::warning(kCategory, "replacing a secret for " + host + " failed: " + error.text());
    return false;
  }

  GObjectRef<SecretCollection> collection(secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, error.out()));
  if (!collection.object) {
    log::warning(kCategory, "the Secret Service has no default keyring: " + error.text());
    return false;
  }
  if (secret_collection_get_locked(collection.object)) {
    if (!mayAsk) return false;
    // The list only borrows the collection, so g_list_free releases the list cell and leaves the
    // reference to GObjectRef.
    GList* objects = g_list_append(nullptr, collection.object);
    bool unlocked = secret_service_unlock_sync(service, objects, nullptr, nullptr, error.out());
    g_list_free(objects);
    // The lock state is asked again because the unlock call can return with the keyring still
    // closed, as when the user dismisses the prompt.
    if (!unlocked || secret_collection_get_locked(collection.object)) return false;
  }
  std::string label = "Vellumbox: " + account + " on " + host;
  Attributes attributes(host, account);
  // The replace flag covers an item with the same attributes that appeared since the search: it is
  // overwritten, not doubled.
  GObjectRef<SecretItem> created(secret_item_create_sync(collection.object, &kSchema, attributes.table,
                                                         label.c_str(), value.value,
                                                         SECRET_ITEM_CREATE_REPLACE, nullptr, error.out()));
  if (!created.object) {
    log::warning(kCategory, "storing a secret for " + host + " failed: " + error.text());
    return false;
  }
  return true;
}

std::optional<std::string> SecretServiceStore::password(const std::string& host, const std::string& account,
                                                        bool mayAsk) {
  ItemList found;
  if (!connection_->search(host, account, true, mayAsk, found)) return std::nullopt;
  SecretItem* item = found.first();
  if (!item || secret_item_get_locked(item)) return std::nullopt;
  SecretValueRef value{secret_item_get_secret(item)};
  if (!value.value) return std::nullopt;
  gsize length = 0;
  const gchar* data = secret_value_get(value.value, &length);
  // Copied by length, so a secret with a zero byte inside is read whole.
  std::string text(data, length);
  if (!unicode::isValidUTF8(text)) return std::nullopt;
  return text;
}

bool SecretServiceStore::exists(const std::string& host, const std::string& account) {
  ItemList found;
  // A locked item is listed too, so it counts as existing although password() without asking would
  // report it absent.
  return connection_->search(host, account, false, false, found) && found.first() != nullptr;
}

bool SecretServiceStore::isProtected(const std::string&, const std::string&) { return false; }

void SecretServiceStore::remove(const std::string& host, const std::string& account) {
  ItemList found;
  if (!connection_->search(host, account, false, false, found)) return;
  // Each match goes, not just the first, since a remaining duplicate would be found by the next
  // password(). A failed deletion is logged and the loop carries on.
  for (GList* l = found.items; l; l = l->next) {
    ErrorSlot error;
    if (!secret_item_delete_sync(SECRET_ITEM(l->data), nullptr, error.out()))
      log::warning(kCategory, "deleting a secret for " + host + " failed: " + error.text());
  }
}

}  // namespace vb
