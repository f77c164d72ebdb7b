/* Links a 32-bit module that holds only its resource section.  The 64-bit
   linker can write 32-bit images but brings no script of its own for them. */
SECTIONS
{
  .rsrc __image_base__ + __section_alignment__ :
  {
    *(.rsrc)
    *(SORT(.rsrc$*))
  }
  /DISCARD/ : { *(*) }
}
