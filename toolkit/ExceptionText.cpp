/*
 * Turns a captured exception into error-box text by rethrowing it and catching by type, trying
 * Exception before std::exception.
 */
#include "toolkit/ExceptionText.h"

#include "platform/Exception.h"

namespace tk {

std::string ExceptionText(std::exception_ptr error)
{
    if (!error)
        return "Unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace tk
