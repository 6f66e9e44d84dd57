! The Fortran path of the languages test: the case of probe.c through the
! module fluidsuite, fs_evaluate_many on 3 threads, the same lines; stops
! with code 2 when fs_evaluate, point by point on a fluid of its own, gives
! other bits.
program probe
  use, intrinsic :: iso_c_binding, only: c_double, c_int8_t, c_int32_t, c_int64_t
  use fluidsuite
  implicit none
  type(fs_setup) :: setup
  type(fs_fluid) :: many, one
  type(fs_point) :: r
  integer :: code, count, i, ierr, n, k, iv, s
  character(len=256) :: line
  character(len=64) :: name
  character(len=4) :: kind
  character(len=32) :: hex(5)
  real(c_double) :: e(5)
  real(c_double), allocatable :: p(:), t(:), x(:), y(:, :), ln_f(:, :), phi(:, :), v(:), ln_fo2(:), x_o(:)
  integer(c_int8_t), allocatable :: status(:)
  integer(c_int32_t), allocatable :: notices(:)

  read (*, *) code, count
  call fs_setup_create(setup, code, ierr)
  call check(ierr)
  do i = 1, count
    read (*, '(a)') line
    read (line, *) name, kind
    select case (kind)
    case ('i')
      read (line, *) name, kind, iv
      call fs_choice(setup, trim(name), iv, ierr)
    case ('r')
      read (line, *) name, kind, hex(1)
      call fs_choice(setup, trim(name), from_hex(hex(1)), ierr)
    case default
      read (line, *) name, kind, hex
      do s = 1, 5
        e(s) = from_hex(hex(s))
      end do
      call fs_choice(setup, trim(name), e, ierr)
    end select
    call check(ierr)
  end do
  call fs_fluid_create(many, setup, ierr)
  call check(ierr)
  call fs_fluid_create(one, setup, ierr)
  call check(ierr)
  call fs_free(setup)
  read (*, *) n
  allocate (p(n), t(n), x(n), y(n, fs_species), ln_f(n, fs_species), phi(n, fs_species), v(n), ln_fo2(n), &
            x_o(n), status(n), notices(n))
  do k = 1, n
    read (*, *) hex(1:3)
    p(k) = from_hex(hex(1))
    t(k) = from_hex(hex(2))
    x(k) = from_hex(hex(3))
  end do
  call fs_evaluate_many(many, p, t, x, status, ierr, ln_f=ln_f, y=y, phi=phi, v_cm3_per_mol=v, ln_fo2=ln_fo2, &
                        x_o=x_o, notice_count=notices, threads=3)
  call check(ierr)
  do k = 1, n
    call fs_evaluate(one, p(k), t(k), x(k), r, ierr)
    call check(ierr)
    if (r%status /= status(k) .or. r%notice_count /= notices(k) .or. fs_notice_count(many, k) /= notices(k)) &
      error stop 2
    if (any(bits(r%y) /= bits(y(k, :))) .or. any(bits(r%ln_f) /= bits(ln_f(k, :))) .or. &
        any(bits(r%phi) /= bits(phi(k, :))) .or. any(bits([r%v_cm3_per_mol, r%ln_fo2, r%x_o]) /= &
                                                     bits([v(k), ln_fo2(k), x_o(k)]))) error stop 2
    write (*, '(i0, 1x, i0, 30(1x, z16.16))') status(k), notices(k), bits(y(k, :)), bits(ln_f(k, :)), &
      bits(phi(k, :)), bits([v(k), ln_fo2(k), x_o(k)])
  end do
  call fs_free(many)
  call fs_free(one)
  deallocate (p, t, x, y, ln_f, phi, v, ln_fo2, x_o, status, notices)

contains

  real(c_double) function from_hex(text)
    character(len=*), intent(in) :: text
    integer(c_int64_t) :: b
    read (text, '(z16)') b
    from_hex = transfer(b, 1.0_c_double)
  end function from_hex

  elemental integer(c_int64_t) function bits(value)
    real(c_double), intent(in) :: value
    bits = transfer(value, 0_c_int64_t)
  end function bits

  subroutine check(ierr)
    integer, intent(in) :: ierr
    if (ierr /= fs_ok) then
      write (0, '(2a)') 'probe.f90: ', fs_last_error()
      error stop 1
    end if
  end subroutine check

end program probe
