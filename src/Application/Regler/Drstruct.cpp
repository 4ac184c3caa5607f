#include "Application/Regler/Drstruct.h"

regel_zone rz[ANZ_ZONEN];

regel_zone *get_rzp(int zone)
{
    return (zone >= 0 && zone < ANZ_ZONEN) ? &rz[zone] : nullptr;
}

std::atomic<T_UNSIGNED8> &rz_status_err(int zone)
{
    return rz[(zone >= 0 && zone < ANZ_ZONEN) ? zone : 0].status_err;
}
