#pragma once
// DesktopNotifications: the desktop shows no notifications. It keeps what a phone would have
// scheduled as a schedule file in the data folder, rewritten whole (atomically) after every
// change, so a developer can see which reminders a start left and when they would fire:
//
//   {"channels": [{"id", "name", "description", "importance"}],
//    "scheduled": [{"id", "channel", "title", "text", "smallIcon", "largeIcon",
//                   "color": [r, g, b, a], "fireTime": "2027-01-01T08:00:00+01:00",
//                   "fireTimeEpochSeconds", "repeatIntervalSeconds"}]}
//
// A schedule file that cannot be read or parsed (damaged, not a file, too large) counts as an
// empty schedule: a warning names it, and the next change replaces it. A write that fails is
// logged and the schedule stays in memory. An empty folder keeps nothing on disk.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/notifications/INotificationService.h"

namespace hw::platform {

class DesktopNotifications : public INotificationService {
  public:
    static constexpr const char* kFileName = "notifications.json";

    struct Scheduled {
        int id = 0;
        std::string channel;
        LocalNotification notification;
    };

    explicit DesktopNotifications(std::filesystem::path dataFolder);

    void CancelAllNotifications() override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification,
                         const std::string& channelId) override;
    std::optional<ReceivedNotification> GetLastIntentNotification() override {
        return std::nullopt;
    }

    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const std::vector<Scheduled>& scheduled() const { return scheduled_; }
    const std::filesystem::path& filePath() const { return path_; }

    /// "2027-01-01T08:00:00+01:00": the wall-clock time at that offset.
    static std::string LocalTimeText(int64_t epochSeconds, int utcOffsetSeconds);

  private:
    void Load();
    void Write();

    std::filesystem::path path_;
    std::vector<NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    int lastId_ = 0;
};

}  // namespace hw::platform
