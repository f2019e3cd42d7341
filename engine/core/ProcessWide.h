#pragma once
// The one way the engine holds a process-wide instance (the engine root and the
// get-or-create systems): made on first use, ended only by Destroy, and then
// made afresh by the next use.
//
// The slot is trivially destructible on purpose: nothing runs at exit. Static
// destruction follows no order across files, and these instances use one
// another and other statics, so tearing them down at exit could run a
// destructor against something already gone. A program ends them in order
// itself (CoreEngine's destruction does); whatever is left at exit stays
// reachable, which leak checkers accept.
#include <utility>

namespace ENGINE {

template <class T>
class ProcessWide {
public:
    constexpr ProcessWide() = default;
    ProcessWide(const ProcessWide&) = delete;
    ProcessWide& operator=(const ProcessWide&) = delete;

    // The instance, made from args on first use. A class with a private
    // constructor befriends ProcessWide<T>.
    template <class... Args>
    T* Get(Args&&... args)
    {
        if (!m_instance) m_instance = new T(std::forward<Args>(args)...);
        return m_instance;
    }
    // The instance, or null when none is made.
    T* Peek() const { return m_instance; }

    // Destroys the instance. It stays reachable while its destructor runs, so
    // a part that asks for it then gets the dying one, not a new one.
    void Destroy()
    {
        if (!m_instance) return;
        delete m_instance;
        m_instance = nullptr;
    }

private:
    T* m_instance = nullptr;
};

}  // namespace ENGINE
