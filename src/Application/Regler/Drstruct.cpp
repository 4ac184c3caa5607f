/*
 * Holds the zone records statically, so pointers from get_rzp stay valid until exit.
 */
#include "Application/Regler/Drstruct.h"

regel_zone rz[ANZ_ZONEN];

regel_zone *get_rzp(int zone)
{
    return (zone >= 0 && zone < ANZ_ZONEN) ? &rz[zone] : nullptr;
}
