// Hands work from any thread to a QObject's thread without racing the object's destruction.
//
// Worker threads (the scanner's, the thread pool's) keep a shared_ptr to the relay; the owner
// calls `detach` at the start of its destructor. A post made before that is queued on the
// object (Qt drops queued calls of a deleted object), a post made after it is dropped here.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

namespace quillmore {

class MainThreadRelay
{
  public:
    explicit MainThreadRelay(QObject* target) : m_target(target) {}

    static std::shared_ptr<MainThreadRelay> make(QObject* target)
    {
        return std::make_shared<MainThreadRelay>(target);
    }

    // Queues `call` on the target's thread; false when the target is gone.
    bool post(std::function<void()> call)
    {
        std::lock_guard lock(m_mutex);
        if (!m_target)
            return false;
        QMetaObject::invokeMethod(m_target, std::move(call), Qt::QueuedConnection);
        return true;
    }

    void detach()
    {
        std::lock_guard lock(m_mutex);
        m_target = nullptr;
    }

  private:
    std::mutex m_mutex;
    QObject* m_target;
};

} // namespace quillmore
