#pragma once
// One counted reference to a registered resource, dropped when the handle
// goes. A resource fetched by name for one use is released however that use
// ends, and one kept by an owner goes with its owner; nobody pairs a fetch
// with a release by hand. Move-only, so each reference is dropped exactly once.
#include <utility>

namespace ENGINE {

class Resource;

// ResourceManager::_Release for a handle (ResourceManager.cpp).
void ReleaseResource(const Resource* resource);

template <class T>
class ResourceHandle {
public:
    ResourceHandle() = default;
    // Takes over one reference the caller holds; null holds nothing.
    explicit ResourceHandle(T* resource) : m_resource(resource) {}
    ~ResourceHandle() { Reset(); }

    ResourceHandle(ResourceHandle&& other) noexcept : m_resource(std::exchange(other.m_resource, nullptr)) {}
    ResourceHandle& operator=(ResourceHandle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_resource = std::exchange(other.m_resource, nullptr);
        }
        return *this;
    }
    ResourceHandle(const ResourceHandle&) = delete;
    ResourceHandle& operator=(const ResourceHandle&) = delete;

    T* Get() const { return m_resource; }
    T* operator->() const { return m_resource; }
    explicit operator bool() const { return m_resource != nullptr; }

    // Drops the reference now; the handle is empty afterwards.
    void Reset()
    {
        if (m_resource) ReleaseResource(std::exchange(m_resource, nullptr));
    }

private:
    T* m_resource = nullptr;
};

}  // namespace ENGINE
