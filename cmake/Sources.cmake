# Each source folder is one library whose sources are the .cpp files below it.
# New files join their library on the next configure (CONFIGURE_DEPENDS).
function(mg_glob_sources out dir)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER _found EXCLUDE REGEX "/main\\.cpp$")
    set(${out} ${_found} PARENT_SCOPE)
endfunction()
