#pragma once
// The base of the GPU resources the ResourceManager registers by name and counts
// by reference: textures (ResTexture) and shader programs (ResShader).
#include <string>

namespace ENGINE {

class JsonWriter;

class Resource {
public:
    Resource(std::string typeName, std::string name, std::string path);
    virtual ~Resource();

    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    virtual void SetName(const std::string& name);
    virtual void SetPath(const std::string& path);
    virtual std::string GetName() const;
    virtual std::string GetPath() const;
    virtual int GetReferenceCount() const;
    // Writes the subclass's keys into the JSON object being written; nothing here.
    virtual void _Serialize(JsonWriter& writer) const;

    // "ResTexture" or "ResShader".
    const std::string& GetTypeName() const { return m_typeName; }
    // The registry key without a copy, for the lookups done every frame.
    const std::string& Name() const { return m_name; }

protected:
    std::string m_typeName;
    std::string m_name;
    std::string m_path;
    int m_refCount = 1;

private:
    // Only the registry moves the count.
    friend class ResourceManager;
};

}  // namespace ENGINE
