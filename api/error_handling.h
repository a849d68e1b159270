// The one modal server-error dialog, and the operator's maintenance notices it shows first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "engine/task/task.h"

namespace kavro::api {

// One notice. Dates are texts in the form "yyyy-MM-dd HH:mm:ss" ('T' in place of the space,
// a fraction and an offset allowed; ISO 8601), in UTC unless an offset says otherwise. They
// are parsed on every read; a text that does not parse throws std::invalid_argument.
class MasterMaintenance {
 public:
  int32_t id = 0;
  std::string caption;
  std::string description;
  std::string begin_date;
  std::string end_date;

  int32_t ID() const { return id; }
  const std::string& Caption() const { return caption; }
  const std::string& Description() const { return description; }
  base::DateTime BeginDate() const;
  base::DateTime EndDate() const;
  // BeginDate <= serverTime <= EndDate (UTC), both bounds included.
  bool IsMaintenance(base::DateTime serverTime) const;
};

class MasterMaintenances {
 public:
  // The notices in file order; absent when nothing was read.
  std::optional<std::vector<MasterMaintenance>> data;
  const std::optional<std::vector<MasterMaintenance>>& Data() const { return data; }

  // The notice file's JSON array, read as the object {"data": <text>}; any failure gives an
  // empty result (no data).
  static MasterMaintenances Parse(std::string_view text);
  // The active notice with the highest id (file order among equal ids), or none. Throws when a
  // date it reads does not parse.
  std::optional<MasterMaintenance> Get(base::DateTime serverTime) const;
};

class ErrorHandling {
 public:
  enum class Type {
    Default = 0,
    TitleOrRetry = 1,
    QuitOrRetry = 2,
    CancelOrRetry = 3,
    OtherLoginSession = 4,
    DownloadError = 5,
    UnexpectedError = 6,
    AppUpdate = 8,
  };

  static constexpr std::string_view kTitleButton = "タイトルへ戻る";
  static constexpr std::string_view kQuitButton = "アプリを終了する";
  static constexpr std::string_view kRetryButton = "再接続";
  static constexpr std::string_view kCancelButton = "キャンセル";
  static constexpr std::string_view kStoreButton = "ストアを開く";
  static constexpr std::string_view kOfficialButton = "公式運営サイト";

  static constexpr std::string_view kReachableText =
      "ゲームサーバーが混雑しています。\nしばらく時間をおいてゲームを起動してください。\n※通信環境の良い場所でプレイしてください。";
  static constexpr std::string_view kUnreachableText =
      "ゲームサーバーとの通信に失敗しました。\nネットワーク接続を確認してください。\n※通信環境の良い場所でプレイしてください。";
  static constexpr std::string_view kOtherLoginText = "別の端末でログインされました。\nタイトルに戻ります。";
  static constexpr std::string_view kDownloadText =
      "ゲームデータのダウンロードに失敗しました。\nネットワーク接続を確認してください。\n※通信環境の良い場所でプレイしてください。";
  static constexpr std::string_view kUnexpectedText = "予期しないエラーが発生しました。\nタイトルに戻ります。";
  static constexpr std::string_view kUpdateText =
      "アプリのバージョンが更新されました。\nストアで最新のバージョンにアップデートしたのち、\nもう一度アプリを起動してください。";

  // What failed: the server or the network, or the device's own storage (a write of this
  // device that failed, which no server notice explains).
  enum class Cause { Server, Storage };

  // Shows the dialog of `type` (the active maintenance notice instead, when there is one) and
  // acts on the pressed button. True only for retry; false at once while another is open or
  // the client is already on its way back to the title.
  // `errorCode` -1 shows no code. A storage failure shows the storage text with the buttons of
  // `type`, without asking for a notice.
  static engine::Task<bool> Call(Type type, int errorCode, Cause cause = Cause::Server);

  // The store page and the official site, from the server configuration.
  static void OpenStore();
  static void OpenOfficial();

  // A dialog of this routine is being prepared or shown.
  static bool IsOpen();
  static void ResetForTests();
};

// The server time of a maintenance check: the reply's "date" header (RFC 1123, always GMT),
// as UTC whatever the device's time zone; none when it does not parse.
std::optional<base::DateTime> ServerTimeOfDateHeader(std::string_view header);

}  // namespace kavro::api
