/*
 * Refuses a length below 1 with -1 before MovingIterator computes anything.
 */
#include <ledra/extremes.h>

namespace ledra {

int IteratedLocalExtreme::set_node(int begin, int end)
{
    if (length() < 1) return -1;
    return MovingIterator::set_node(begin, end);
}

} // namespace ledra
