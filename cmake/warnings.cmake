# The warnings every target of the project is compiled with; the build stays
# free of them.
function(meter_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        # Qt's logging macros (qCDebug) are variadic macros used without arguments.
        target_compile_options(${target} PRIVATE -Wno-gnu-zero-variadic-macro-arguments)
    endif()
endfunction()
