#pragma once
// The platform's local-notification service, as the reminders use it: channels, scheduled
// notifications, the notification the app was opened from, and the ones received while it runs.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/SdkEvent.h"

namespace hw::platform {

/// The service's importance levels; Default is the middle one.
enum class NotificationImportance : int { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    /// Accent colour, red, green, blue, alpha in 0..1.
    float color[4] = {1, 1, 1, 1};
    /// When it fires: seconds since 1970-01-01 UTC, and the local offset it was scheduled in
    /// (so the time can be shown as the player's wall clock).
    int64_t fireTimeEpochSeconds = 0;
    int utcOffsetSeconds = 0;
    /// 0: fires once; else it repeats this often.
    int64_t repeatIntervalSeconds = 0;
};

struct ReceivedNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

class INotificationService {
  public:
    virtual ~INotificationService() = default;

    /// Cancels every scheduled notification of the app and removes the displayed ones.
    virtual void CancelAllNotifications() = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    /// Schedules it on a registered channel; returns its id (0 when refused).
    virtual int SendNotification(const LocalNotification& notification,
                                 const std::string& channelId) = 0;
    /// The notification the player tapped to open the app, if that is how it was opened.
    virtual std::optional<ReceivedNotification> GetLastIntentNotification() = 0;

    /// A notification that arrived while the app runs. Raised on the main thread: a service
    /// whose callbacks come on another thread posts them to the main-thread queue first.
    SdkEvent<const ReceivedNotification&> onNotificationReceived;
};

}  // namespace hw::platform
