/*
 * Stores the identity strings that subclasses hand up and gives copies of them back; a setter
 * replaces the stored string and nothing else, so a new path reloads no data.
 */
#include "engine/graphics/Resource.h"

#include <utility>

namespace ENGINE {

Resource::Resource(std::string typeName, std::string name, std::string path)
    : m_typeName(std::move(typeName)), m_name(std::move(name)), m_path(std::move(path))
{
}

Resource::~Resource() = default;

void Resource::SetName(const std::string& name) { m_name = name; }
void Resource::SetPath(const std::string& path) { m_path = path; }
std::string Resource::GetName() const { return m_name; }
std::string Resource::GetPath() const { return m_path; }
int Resource::GetReferenceCount() const { return m_refCount; }
void Resource::_Serialize(JsonWriter&) const {}

}  // namespace ENGINE
