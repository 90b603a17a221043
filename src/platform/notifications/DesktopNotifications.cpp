/*
 * Keeps a list of channels and a list of scheduled reminders in memory and mirrors both to a JSON
 * file. The constructor reads back earlier reminders; cancelling, registering and sending change
 * the lists and then rewrite the whole file through Write. Channels are not read back, so each run
 * must register a channel before sending on it. The date helpers at the top turn epoch seconds
 * into the readable local time stored beside each reminder.
 */
#include "platform/notifications/DesktopNotifications.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"
#include "engine/io/JsonText.h"
#include "engine/io/TextFile.h"

namespace hw::platform {

namespace {

// A schedule of a few reminders is a few kilobytes; anything near this is not ours.
constexpr uintmax_t kMaxFileBytes = uintmax_t{1} << 20;

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    // Moves day 0 to 0000-03-01, so that a leap day falls at the end of a counted year. Day 0 of
    // 1970 becomes 719468: era 4, day 135080 of the era, year 369, day 306 of that year.
    z += 719468;
    // An era is 400 years, or 146097 days. Integer division truncates toward zero, so negative
    // days are shifted first: z = -1 gives era -1 and day 146096 within it, keeping the day of the
    // era non-negative.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so January and February are 10 and 11 and belong to the next
    // calendar year. Day 306 gives month 10, hence 1 January, and year 369 + 1600 + 1 = 1970.
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::string DesktopNotifications::LocalTimeText(int64_t epochSeconds, int utcOffsetSeconds) {
    const int64_t local = epochSeconds + utcOffsetSeconds;
    // Flooring keeps the seconds of the day in 0..86399 before 1970 as well: local second -1 is
    // day -1 with 86399 seconds, 23:59:59 on 1969-12-31.
    const int64_t days = FloorDiv(local, 86400);
    const int64_t secs = local - days * 86400;
    int y = 1970, m = 1, d = 1;
    CivilFromDays(days, y, m, d);
    // The sign is printed separately, so the hours and minutes come from the absolute offset:
    // -19800 gives "-05:30".
    const int off = utcOffsetSeconds < 0 ? -utcOffsetSeconds : utcOffsetSeconds;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", y, m, d,
                  static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                  static_cast<int>(secs % 60), utcOffsetSeconds < 0 ? '-' : '+', off / 3600,
                  off / 60 % 60);
    return buf;
}

DesktopNotifications::DesktopNotifications(std::filesystem::path dataFolder) {
    // An empty folder leaves path_ empty, which Load and Write both take as having no file.
    if (!dataFolder.empty()) path_ = dataFolder / kFileName;
    Load();
}

void DesktopNotifications::Load() {
    if (path_.empty()) return;
    std::error_code ec;
    // symlink_status looks at the link itself, so a link with a missing target still counts as
    // present and gets the warning below, while a plain missing file returns quietly.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return;
    std::string text, error;
    nlohmann::json j;
    if (!ReadTextFile(path_, text, error, kMaxFileBytes) || !ParseJson(text, j, error) ||
        !j.is_object()) {
        spdlog::warn("{}: cannot read the notification schedule ({}); it is replaced",
                     path_.string(), error.empty() ? "not a JSON object" : error);
        return;
    }
    // Only the entries matter to the next start, which cancels them; a damaged entry is dropped.
    const auto list = j.find("scheduled");
    if (list == j.end() || !list->is_array()) return;
    for (const auto& e : *list) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer()) continue;
        Scheduled s;
        s.id = e["id"].get<int>();
        s.channel = e.value("channel", std::string{});
        s.notification.title = e.value("title", std::string{});
        s.notification.text = e.value("text", std::string{});
        s.notification.fireTimeEpochSeconds = e.value("fireTimeEpochSeconds", int64_t{0});
        // New ids continue above the highest one loaded: after entries 3 and 7, the next reminder
        // gets 8.
        if (s.id > lastId_) lastId_ = s.id;
        scheduled_.push_back(std::move(s));
    }
}

void DesktopNotifications::Write() {
    if (path_.empty()) return;
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : channels_)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)}});
    nlohmann::json scheduled = nlohmann::json::array();
    for (const Scheduled& s : scheduled_) {
        const LocalNotification& n = s.notification;
        scheduled.push_back(
            {{"id", s.id},
             {"channel", s.channel},
             {"title", n.title},
             {"text", n.text},
             {"smallIcon", n.smallIcon},
             {"largeIcon", n.largeIcon},
             {"color", {n.color[0], n.color[1], n.color[2], n.color[3]}},
             {"fireTime", LocalTimeText(n.fireTimeEpochSeconds, n.utcOffsetSeconds)},
             {"fireTimeEpochSeconds", n.fireTimeEpochSeconds},
             {"repeatIntervalSeconds", n.repeatIntervalSeconds}});
    }
    const nlohmann::json doc = {{"channels", channels}, {"scheduled", scheduled}};
    AtomicFile::Failure failure;
    if (!AtomicFile::Write(path_, doc.dump(1) + "\n", {}, &failure))
        spdlog::error("notification schedule not written: {}", failure.message);
}

void DesktopNotifications::CancelAllNotifications() {
    if (!scheduled_.empty())
        spdlog::info("notifications: {} scheduled reminder(s) cancelled", scheduled_.size());
    // Channels and lastId_ are kept, so reminders can be sent again without registering and get
    // fresh ids. The file is rewritten even if nothing was scheduled.
    scheduled_.clear();
    Write();
}

void DesktopNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    for (NotificationChannel& c : channels_)
        if (c.id == channel.id) {
            // Registering a known id replaces that channel in place, so the list holds one entry
            // per id.
            c = channel;
            Write();
            return;
        }
    channels_.push_back(channel);
    Write();
}

int DesktopNotifications::SendNotification(const LocalNotification& notification,
                                           const std::string& channelId) {
    bool known = false;
    for (const NotificationChannel& c : channels_) known = known || c.id == channelId;
    if (!known) {
        spdlog::warn("notifications: channel '{}' is not registered; '{}' not scheduled",
                     channelId, notification.title);
        return 0;
    }
    Scheduled s;
    // Incremented before use, so the first id is 1 and 0 stays free to mean refused.
    s.id = ++lastId_;
    s.channel = channelId;
    s.notification = notification;
    scheduled_.push_back(s);
    Write();
    return s.id;
}

}  // namespace hw::platform
