/*
 * Keeps the scroll range and position and sets the shared browsing flag. sampleCounted moves a
 * following view to the newest page, and positionChanged clamps the position and decides browsing.
 */
#include "graphnavigation.h"

#include <algorithm>

namespace graph {

GraphNavigation::GraphNavigation(GraphSettings& settings) : m_settings(settings) {}

bool GraphNavigation::sampleCounted(int count)
{
    if (count <= samplesPerScreen)
        return false;
    m_maximum = scrollMaximum(count);
    if (m_settings.browsing || m_position == m_maximum)
        return false;
    m_position = m_maximum;
    return true;
}

void GraphNavigation::positionChanged(int position, int count)
{
    m_position = std::clamp(position, minimum(), m_maximum);
    m_settings.browsing = m_position < m_maximum && count > samplesPerScreen;
}

std::optional<GraphView> GraphNavigation::view(int count) const
{
    return chooseView(count, m_settings.browsing, m_position);
}

} // namespace graph
