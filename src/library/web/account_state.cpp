/*
 * Derives the sync folder id from the account code and masks secrets for the log; without a code
 * there is no id, not a digest of the salt alone.
 */
#include "library/web/account_state.h"

#include "playback/text/web_helpers.h"

namespace zv {

QString SyncFolderIdOf(const QString& code) {
  return MD5OfString(QStringLiteral("qx418") + code).left(8) + QLatin1Char('-') + code.right(4);
}

QString GetSyncFolderId() {
  const QString code = AccountCode.get();
  return code.isEmpty() ? QString() : SyncFolderIdOf(code);
}

QString MaskedSecret(const QString& secret) {
  return secret.isEmpty() ? QString() : QStringLiteral("****");
}

}  // namespace zv
