/*
 * Turns an advert format into fixed upper-case text; the switch has no default, so a value outside
 * the enumerators reaches "UNKNOWN".
 */
#include "platform/services/AdMediation.h"

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
    }
    return "UNKNOWN";
}
