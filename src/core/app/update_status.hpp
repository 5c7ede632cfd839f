/*
 * Each type sits beside a json_form overload that gives its JSON field names or enum texts, and
 * the overload is chosen by the JsonFormOf tag. The service fills an UpdateStatus from its guarded
 * state and passes it to the emitter. The smaller records are parts of that snapshot, except
 * UpdateSettingsPatch, which travels the other way and carries changes into the service.
 */
#pragma once
// What the front end is told of the updater: its phase, settings, offer, progress and failure,
// as one snapshot.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json_form.hpp"
#include "core/app/update_gate.hpp"

namespace vorin {

// The texts in json_form follow this order, so a phase added or moved here must be added or moved
// there as well: Downloading is fifth in both.
enum class UpdatePhase { Disabled, Idle, Checking, None, Downloading, Ready, Installing, Failed };
// Tied by position to its texts below in the same way as the phases.
enum class UpdateFailure { Offline, Server, BadManifest, BadSignature, WrongFlavour, Download, Install, Io };
enum class UpdateChannel { Alpha, Stable };
enum class UpdateFlavour { Plain, Ai };

constexpr auto json_form(JsonFormOf<UpdatePhase>) {
  return json_enum<UpdatePhase>("disabled", "idle", "checking", "none", "downloading", "ready", "installing", "failed");
}
constexpr auto json_form(JsonFormOf<UpdateFailure>) {
  return json_enum<UpdateFailure>("offline", "server", "bad_manifest", "bad_signature", "wrong_flavour", "download",
                                  "install", "io");
}
// The failure's text, for log lines.
constexpr std::string_view update_kind_text(UpdateFailure failure) { return json_enum_text(failure); }

constexpr auto json_form(JsonFormOf<UpdateChannel>) { return json_enum<UpdateChannel>("alpha", "stable"); }
constexpr auto json_form(JsonFormOf<UpdateFlavour>) { return json_enum<UpdateFlavour>("plain", "ai"); }
// The enum is declared outside this header, so a change to its enumerators has to be carried over
// to these texts by hand.
constexpr auto json_form(JsonFormOf<DisabledReason>) {
  return json_enum<DisabledReason>("profile", "debug", "platform");
}

// next_check_due needs both flags for an automatic check, so with these defaults none is due until
// the note has been seen.
struct UpdateSettings {
  bool auto_update = true;
  bool note_seen = false;
  bool operator==(const UpdateSettings&) const = default;
};

constexpr auto json_form(JsonFormOf<UpdateSettings>) {
  // The JSON name is "auto", which C++ reserves as a keyword, hence the longer member name.
  return json_record("UpdateSettings", json_field("auto", &UpdateSettings::auto_update),
                     json_field("note_seen", &UpdateSettings::note_seen));
}

// An empty field means "leave as it is", which a plain bool could not tell from false: a patch
// with only auto_update set to false keeps note_seen.
struct UpdateSettingsPatch {
  std::optional<bool> auto_update;
  std::optional<bool> note_seen;
};

constexpr auto json_form(JsonFormOf<UpdateSettingsPatch>) {
  return json_record("UpdateSettingsPatch", json_field("auto", &UpdateSettingsPatch::auto_update),
                     json_field("note_seen", &UpdateSettingsPatch::note_seen));
}

// The part of a release meant for display; its URL and signature stay in UpdateRelease.
struct UpdateOffer {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  bool operator==(const UpdateOffer&) const = default;
};

constexpr auto json_form(JsonFormOf<UpdateOffer>) {
  return json_record("UpdateOffer", json_field("version", &UpdateOffer::version),
                     json_field("notes", &UpdateOffer::notes), json_field("pub_date", &UpdateOffer::pub_date));
}

struct UpdateProgress {
  std::uint64_t downloaded = 0;
  // Empty when the server announced no size, so a percentage can be worked out only when this is
  // present and above zero.
  std::optional<std::uint64_t> total;
  bool operator==(const UpdateProgress&) const = default;
};

constexpr auto json_form(JsonFormOf<UpdateProgress>) {
  return json_record("UpdateProgress", json_field("downloaded", &UpdateProgress::downloaded),
                     json_field("total", &UpdateProgress::total));
}

// The defaults only serve until status_locked has filled the snapshot; it leaves checked_at empty
// when no check time is stored.
struct UpdateStatus {
  std::string version;
  UpdateChannel channel = UpdateChannel::Stable;
  UpdateFlavour flavour = UpdateFlavour::Ai;
  UpdateSettings settings;
  UpdatePhase state = UpdatePhase::Idle;
  std::optional<DisabledReason> disabled;
  std::optional<std::string> checked_at;
  std::optional<UpdateOffer> offer;
  std::optional<UpdateProgress> progress;
  std::optional<UpdateFailure> failure;
  bool operator==(const UpdateStatus&) const = default;
};

// A field added to the struct is not part of the JSON form until it is listed here too.
constexpr auto json_form(JsonFormOf<UpdateStatus>) {
  return json_record("UpdateStatus", json_field("version", &UpdateStatus::version),
                     json_field("channel", &UpdateStatus::channel), json_field("flavour", &UpdateStatus::flavour),
                     json_field("settings", &UpdateStatus::settings), json_field("state", &UpdateStatus::state),
                     json_field("disabled", &UpdateStatus::disabled),
                     json_field("checked_at", &UpdateStatus::checked_at), json_field("offer", &UpdateStatus::offer),
                     json_field("progress", &UpdateStatus::progress), json_field("failure", &UpdateStatus::failure));
}

// The running version as the updater reads it: the text when it is a semantic version, else
// "0.0.0"; a version with a pre-release part is on the alpha channel.
std::string running_version_text(std::string_view version);
// Text that is not a semantic version gives Stable, the same as "0.0.0" does.
UpdateChannel channel_of(std::string_view version);

}  // namespace vorin
